// The bundled example assembles cleanly and its pc-relative and indexed code comes out right.
#include <gtest/gtest.h>

#include <string>

#include "run_kavasm.h"

using namespace m6809_test;

TEST(DemoProgram, AssemblesWithoutErrors) {
    std::string source = kav_test::read_file(kav_test::source_path("examples/demo.asm"));
    ASSERT_FALSE(source.empty());
    Assembly result = run_kavasm({{"demo.asm", source}}, {"-losc", "demo"}, "demo");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(result.letters.empty());
    // leax greeting,pcr and the copy loop, as the listing shows them
    EXPECT_NE(result.listing.find("000A 30 8C 47"), std::string::npos) << result.listing;
    EXPECT_NE(result.listing.find("0011 A6 80"), std::string::npos);
    EXPECT_NE(result.listing.find("0038 AD 95"), std::string::npos); // jsr [b,x]
    EXPECT_GT(result.code.size(), 100u);
}
