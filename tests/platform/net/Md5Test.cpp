/*
 * Compares lower-case hex digests with known ones; the 80-digit input needs more than one of MD5's
 * 64-byte blocks, and the Cyrillic word is hashed as its UTF-8 bytes, two per letter.
 */
#include "platform/net/Md5.h"

#include <gtest/gtest.h>

TEST(Md5Test, DigestsMatchThePublishedVectorsAndUtf8Bytes) {
    struct Case {
        std::string in, hex;
    };
    for (const Case& t :
         {Case{"", "d41d8cd98f00b204e9800998ecf8427e"}, Case{"abc", "900150983cd24fb0d6963f7d28e17f72"},
          Case{"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
          Case{"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
               "57edf4a22be3c955ac49da2e2107b67a"},
          Case{"Привет", "8a669e9418750c81ab90ae159a8ec410"}})
        EXPECT_EQ(platform::Md5::hex(t.in), t.hex) << t.in;
}
