// The test suite built for node: emscripten's C library has no mount namespaces, so
// the calls that the full-device test makes do not link. They fail here as they do on
// a system that forbids them. (The tests that need them are left out of the node
// run, since they also start child processes; see scripts/web.)
#if defined(__EMSCRIPTEN__)
#include <cerrno>

extern "C" int unshare(int) {
    errno = ENOSYS;
    return -1;
}

extern "C" int mount(const char*, const char*, const char*, unsigned long, const void*) {
    errno = ENOSYS;
    return -1;
}
#endif
