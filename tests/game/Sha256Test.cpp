// SHA-256 as FIPS 180-4 gives it, on the message lengths where its padding changes (one
// block, the length spilling into a second block, whole blocks), and the install key the
// game names itself by.
#include "game/Sha256.h"

#include <gtest/gtest.h>

#include <string>

#include "game/OnlineSettings.h"

namespace {

TEST(Sha256, KnownDigestsAcrossThePaddingsBoundaries) {
    struct Case {
        std::string message, digest;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // 56 bytes: the length no longer fits the block.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        // 64 bytes: a whole block, then the padding's own.
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.size());
        EXPECT_EQ(Sha256Hex(c.message), c.digest);
    }
}

TEST(Sha256, TheInstallKeyIsTheDigestsFirstHalf) {
    EXPECT_EQ(OnlineSettings::InstallKeyOf("abc"), "ba7816bf8f01cfea414140de5dae2223");
    EXPECT_EQ(OnlineSettings::InstallKeyOf(""), "") << "no secret, no key";
}

}  // namespace
