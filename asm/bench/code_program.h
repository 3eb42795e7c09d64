// The generated 6809 program of the speed benchmarks: blocks of ten lines per label (indexed,
// indirect and pc-relative operands, short and long branches, immediates and data), with
// branches that stay within reach of the neighbouring labels.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>

// Writes the two header lines and blocks up to `body_lines` lines in all, then one more label
// where the last forward reference lands.
inline void write_code_program(const std::filesystem::path &path, int body_lines) {
    static const char *const block_lines[] = {
        " lda %d,x\n", " ldb [%d,y]\n",  " leax L%d,pcr\n", " std ,u++\n", " cmpx #0x%04X\n",
        " bne L%d\n",  " ldy L%d,pcr\n", " pshs a,b,x,y\n", " lbsr L%d\n", " .byte 1,2,3,%d\n",
    };
    std::ofstream out(path);
    out << "; generated 6809 program\n .area _CODE\n";
    int written = 2;
    char buf[128];
    int label = 0;
    for (; written < body_lines; ++label) {
        std::snprintf(buf, sizeof buf, "L%d: nop\n", label);
        out << buf;
        ++written;
        for (int i = 0; i < 10 && written < body_lines; ++i, ++written) {
            int arg = 0;
            switch (i) {
            case 0: arg = (label * 37) % 300 - 150; break; // 5-, 8- and 16-bit offsets
            case 1: arg = (label * 13) % 40; break;
            case 2: arg = label + 1; break; // forward, pc-relative
            case 4: arg = label & 0xFFFF; break;
            case 5: arg = label; break; // backward, within reach
            case 6: arg = label > 0 ? label - 1 : 0; break;
            case 8: arg = label / 2; break; // long branch backward
            case 9: arg = label & 0xFF; break;
            default: break;
            }
            std::snprintf(buf, sizeof buf, block_lines[i], arg);
            out << buf;
        }
    }
    out << "L" << label << ": rts\n";
}
