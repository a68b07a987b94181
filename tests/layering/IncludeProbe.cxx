// Compiled by CTest as a source of one layer would be, with that layer's include paths
// only: it includes PROBE_HEADER (see cmake/Layers.cmake for which must compile and which
// must not).
#include PROBE_HEADER

int LayeringProbe() {
    return 0;
}
