/*
 * Turns bytes into lowercase hex identifiers, digests through OpenSSL and random ones from
 * getrandom, and throws when either source fails, so that no caller gets a partly filled one.
 */
#include "server/Crypto.h"

#include <sys/random.h>

#include <stdexcept>
#include <vector>

#include <openssl/evp.h>

namespace server {
namespace {

std::string ToHex(const unsigned char* data, size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex(size * 2, '0');
    for (size_t i = 0; i < size; ++i) {
        hex[2 * i] = kDigits[data[i] >> 4];
        hex[2 * i + 1] = kDigits[data[i] & 15];
    }
    return hex;
}

}  // namespace

std::string Sha256Hex(std::string_view data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!EVP_Digest(data.data(), data.size(), digest, &size, EVP_sha256(), nullptr))
        throw std::runtime_error("SHA-256 failed");
    return ToHex(digest, size);
}

std::string RandomHex(size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    size_t got = 0;
    // getrandom may hand back fewer bytes than asked, so the loop goes on from where it stopped;
    // zero bytes gives an empty string.
    while (got < bytes) {
        const ssize_t n = getrandom(buffer.data() + got, bytes - got, 0);
        if (n < 0) throw std::runtime_error("no random source");
        got += size_t(n);
    }
    return ToHex(buffer.data(), bytes);
}

std::string InstallKey(std::string_view secret) {
    return Sha256Hex(secret).substr(0, 32);
}

}  // namespace server
