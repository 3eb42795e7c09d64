// kavos9 run as a user runs it: S-record files in, module files, messages and statuses out.
#include "harness/harness.h"
#include "os9_crc.h"
#include "srec_builder.h"

#include <gtest/gtest.h>

#include <random>

using namespace kav_test;
using namespace os9_test;

namespace {

const std::string USAGE =
    "\nKavrix S19 to OS9 Binary Module Translator V05.00\n\nUsage: file [-o ofile]\n";

RunResult run_kavos9(const TempDir &dir, const std::vector<std::string> &args) {
    RunOptions options;
    options.cwd = dir.path;
    return run_program(KAV_PROG_KAVOS9, args, options);
}

// Writes `records` to in.s19, runs "kavos9 in.s19 -o out.bin" and checks it succeeded.
std::string translate(const std::string &records) {
    TempDir dir;
    write_file(dir / "in.s19", records);
    RunResult r = run_kavos9(dir, {"in.s19", "-o", "out.bin"});
    // EXPECT is used here because the ASSERT macros return without a value, which a function
    // returning a string does not allow.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "\n");
    EXPECT_EQ(r.err, "");
    return file_exists(dir / "out.bin") ? read_file(dir / "out.bin") : std::string("<none>");
}

std::uint32_t crc_of(const std::string &bytes) {
    return os9_crc24(std::span(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size()));
}

} // namespace

// The expected bytes come from finished_module(), which works with the bitwise reference_crc() and
// not with os9_crc24(), so an error in os9_crc24() cannot also hide in the expectation. The last
// two checks go the other way and run os9_crc24() over the program's output.
TEST(Kavos9, WritesTheModuleWithParityAndCrc) {
    struct Case {
        const char *what;
        std::string records;
        Bytes expected;
    };
    const Bytes m = module_with_placeholders(64);
    std::string lower;
    for (std::size_t i = 0; i < m.size(); i += 16)
        lower +=
            s1_record(static_cast<unsigned>(i), Bytes(m.begin() + i, m.begin() + i + 16), true);
    // Ascending records, but read in another order; the placeholder record comes last.
    const std::string shuffled = s1_records(16, Bytes(m.begin() + 16, m.begin() + 48)) +
                                 s1_records(0, Bytes(m.begin(), m.begin() + 16)) +
                                 s1_records(48, Bytes(m.begin() + 48, m.end()));
    // Bytes 16-31 missing: they are zero in the output.
    Bytes gapped = m;
    // Parity covers bytes 0-7 and sits at 8, so a gap at 16-31 changes nothing but the body and
    // the CRC, which is taken over the zeros.
    std::fill(gapped.begin() + 16, gapped.begin() + 32, 0);
    const std::string gap = s1_records(0, Bytes(m.begin(), m.begin() + 16)) +
                            s1_records(32, Bytes(m.begin() + 32, m.end()));
    // A higher record read earlier: the size reaches it, but the CRC goes where the last record
    // read ends and covers everything but the last three bytes of the size.
    Bytes tail = m;
    // The size becomes 68, while the last record read ends at 64. The CRC is therefore stored at
    // 64 - 3 = 61 and covers 68 - 3 = 65 bytes, which takes in the placeholder at 61-63 and the
    // 0xAA at 64. It has to be computed before the placeholder is overwritten, as
    // finished_module() does.
    tail.insert(tail.end(), {0xAA, 0xBB, 0xCC, 0xDD});
    const std::string high_first = s1_record(64, {0xAA, 0xBB, 0xCC, 0xDD}) + s1_records(0, m);
    const Case cases[] = {
        {"one record per 16 bytes", "S00600004844521B\n" + s1_records(0, m) + "S9030000FC\n",
         finished_module(m)},
        {"long records", s1_records(0, m, 58), finished_module(m)},
        {"lower-case digits", lower, finished_module(m)},
        {"CR LF line ends and trailing blanks",
         [&] {
             std::string t;
             for (char c : s1_records(0, m))
                 t += c == '\n' ? std::string(" \t\r\n") : std::string(1, c);
             return t;
         }(),
         finished_module(m)},
        {"out of order", shuffled, finished_module(m)},
        {"gap", gap, finished_module(gapped)},
        {"higher record read first", high_first, finished_module(tail, 61, 65)},
        {"lower-case s1 lines ignored", s1_records(0, m) + "s1040000AA51\n", finished_module(m)},
    };
    for (const Case &c : cases) {
        const std::string out = translate(c.records);
        EXPECT_EQ(out, as_string(c.expected)) << c.what;
    }
    // The rule every valid module obeys, checked with the program's own output.
    EXPECT_EQ(crc_of(translate(s1_records(0, m))), OS9_CRC_GOOD);
    // Twelve bytes is the smallest module accepted: offsets 0-8 hold the header and its parity,
    // 9-11 the CRC, and no body is left.
    EXPECT_EQ(crc_of(translate(s1_records(0, module_with_placeholders(12)))), OS9_CRC_GOOD);
}

// A case is refused either while its records are read or by the module checks afterwards. Both
// ways give status 3 and a message on standard error, and the file named with -o must not appear.
TEST(Kavos9, ErrorsGoToTheirStreamsWithStatus3AndNoOutput) {
    struct Case {
        const char *what;
        std::string records;
        std::string err;
    };
    const Bytes m = module_with_placeholders(32);
    std::string bad_checksum_line5 = "S00600004844521B\n" + s1_records(0, m, 8);
    bad_checksum_line5.replace(bad_checksum_line5.rfind("\n", bad_checksum_line5.size() - 2) - 2, 2,
                               "00");
    // Line 5 holds the last record (S0 + four records of 8 bytes); make its checksum one off.
    std::string off_by_one =
        "S00600004844521B\n" + s1_records(0, Bytes(m.begin(), m.begin() + 24), 8);
    std::string last = s1_record(24, Bytes(m.begin() + 24, m.end()));
    unsigned sum = std::stoul(last.substr(last.size() - 3, 2), nullptr, 16);
    // hex_byte() keeps the low eight bits, so a checksum of FF would wrap to 00 and still be
    // wrong.
    last.replace(last.size() - 3, 2, hex_byte(sum + 1));
    off_by_one += last;
    Bytes wrong_sync = m;
    wrong_sync[0] = 0x86;
    const Case cases[] = {
        {"checksum off by one in line 5", off_by_one, "CheckSum Error in line 5.\r\n"},
        {"line 3 ends in the data", s1_record(0, {1}) + "\n" + "S1080010AABB\n",
         "Unexpected End-Of-Line in line 3 {data).\r\n"},
        {"too small", s1_records(0, Bytes(m.begin(), m.begin() + 11)),
         "OS9 Module Size Too Small.\r\n"},
        {"other sync bytes", s1_records(0, wrong_sync), "OS9 Module ID not correct.\r\n"},
        {"too large", s1_records(0, m) + s1_record(0xC001, {1, 2}),
         "OS9 Module Size Too Large.\r\n"},
        {"ends below 3", s1_records(0, m) + s1_record(0, {0x87, 0xCD}),
         "OS9 Initial Module CRC not correct.\r\n"},
    };
    for (const Case &c : cases) {
        TempDir dir;
        write_file(dir / "in.s19", c.records);
        RunResult r = run_kavos9(dir, {"in.s19", "-o", "out.bin"});
        EXPECT_EQ(r.status, 3) << c.what;
        EXPECT_EQ(r.out, "\n") << c.what;
        EXPECT_EQ(r.err, c.err) << c.what;
        EXPECT_FALSE(file_exists(dir / "out.bin")) << c.what;
    }
}

TEST(Kavos9, CommandLine) {
    struct Case {
        const char *what;
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string err;
        std::string written; // the file that must hold the module, or ""
    };
    // The two open failures put their message on standard output and leave standard error empty,
    // unlike the other errors with status 3.
    const Case cases[] = {
        {"no arguments", {}, 0, "\n", USAGE, ""},
        {"only options", {"-", "-o", "x.bin"}, 0, "\n", USAGE, ""},
        {"-ox", {"-ox", "out.bin", "in.s19"}, 0, "\n", "Unkown option -x ignored\n", "out.bin"},
        {"upper-case O, input first", {"in.s19", "-O", "up.bin"}, 0, "\n", "", "up.bin"},
        {"unknown letters around o",
         {"-aOb", "mid.bin", "in.s19"},
         0,
         "\n",
         "Unkown option -a ignored\nUnkown option -b ignored\n",
         "mid.bin"},
        {"last -o wins",
         {"-o", "first.bin", "in.s19", "-o", "second.bin"},
         0,
         "\n",
         "",
         "second.bin"},
        {"each o takes its own argument",
         {"-oo", "a.bin", "b.bin", "in.s19"},
         0,
         "\n",
         "",
         "b.bin"},
        {"lone dash ignored", {"-", "in.s19", "-o", "d.bin"}, 0, "\n", "", "d.bin"},
        // What an o takes is the output name, even when it reads like a long option.
        {"-o --help", {"in.s19", "-o", "--help"}, 0, "\n", "", "--help"},
        {"-xo --version",
         {"-xo", "--version", "in.s19"},
         0,
         "\n",
         "Unkown option -x ignored\n",
         "--version"},
        {"no -o: named after the input", {"in.s19"}, 0, "\n", "", "in.os9"},
        {"-o without its argument", {"in.s19", "-o"}, 3, "\n", "Missing argument for -o.\r\n", ""},
        {"two inputs", {"in.s19", "in.s19"}, 3, "\n", "\r\nToo many files.\r\n", ""},
        {"missing input",
         {"nothere.s19", "-o", "x.bin"},
         3,
         "\n\r\nFile nothere.s19 not opened\r\n",
         "",
         ""},
        {"output cannot be created",
         {"in.s19", "-o", "no/such/dir.bin"},
         3,
         "\n\r\nOS9 Output File no/such/dir.bin not opened.\r\n",
         "",
         ""},
    };
    const Bytes m = module_with_placeholders(40);
    for (const Case &c : cases) {
        TempDir dir;
        write_file(dir / "in.s19", s1_records(0, m));
        RunResult r = run_kavos9(dir, c.args);
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(r.out, c.out) << c.what;
        EXPECT_EQ(r.err, c.err) << c.what;
        if (!c.written.empty()) {
            ASSERT_TRUE(file_exists(dir / c.written)) << c.what;
            EXPECT_EQ(read_file(dir / c.written), as_string(finished_module(m))) << c.what;
        }
    }
}

// Four large or random inputs must end in an ordinary refusal. The message itself is left open,
// because it depends on where reading stops.
TEST(Kavos9, MalformedAndEnormousInputNeverCrashes) {
    std::mt19937 rng(9);
    std::string noise(3 << 20, '\0');
    for (char &c : noise)
        c = static_cast<char>(rng());
    std::string s1_noise; // S1 lines full of random bytes, some very long
    for (int i = 0; i < 2000; ++i) {
        s1_noise += "S1";
        const std::size_t n = rng() % 600;
        // The literal holds 26 characters: 22 hex digits, CR, tab, space and 0xFF. The modulus
        // must equal that count, or some are left out or the closing NUL comes in.
        for (std::size_t k = 0; k < n; ++k)
            s1_noise += "0123456789ABCDEFabcdef\r\t \xff"[rng() % 26];
        s1_noise += '\n';
    }
    // Every address with the largest count: bytes across the whole 64 KB address space.
    std::string all_addresses;
    // Steps of 0x3E match the 62 data bytes, so the records lie end to end. The last starts at
    // 1057 * 62 = 0xFFFE and runs past 0xFFFF.
    for (unsigned a = 0; a < 0x10000; a += 0x3E)
        all_addresses += s1_record(a, Bytes(0x3E, 0x5A));
    // The record reads as count 255, address FFFF and 252 data bytes of FF. Those 255 bytes add up
    // to 65025, low byte 01, so the checksum would have to be FE and the FF found there is wrong.
    const std::string megabyte_line = "S1" + std::string(1 << 20, 'F') + "\n";
    for (const std::string *input : std::initializer_list<const std::string *>{
             &noise, &s1_noise, &all_addresses, &megabyte_line}) {
        TempDir dir;
        write_file(dir / "in.s19", *input);
        RunResult r = run_kavos9(dir, {"in.s19", "-o", "out.bin"});
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.status, 3) << r.err.substr(0, 200);
        EXPECT_FALSE(r.err.empty());
    }
}
