# Random 6809 programs that stress pass-to-pass differences: forward references, conditionals on
# labels defined further down, .define changing text, setdp/direct choice, areas, temp labels,
# macros and blocks whose expansions differ between the passes (definitions and conditionals on
# labels defined further down, .mexit, repetition counts, nested calls, .define in bodies). Used to
# compare two kavasm binaries.
import random, sys

# Macros a program may define, each with the macros its body calls.
def macros(r, labels):
    f = lambda: r.choice(labels)
    return [
        ("m2", [], " .ifdef %s\n .macro m2 a\n ldd #a\n .word a\n .endm\n .else\n"
                   " .macro m2 a\n .byte a, a, a\n nop\n .endm\n .endif" % f()),
        ("m3", [], " .macro m3 a\n .ifdef %s\n lda a,x\n .else\n ldx #a\n nop\n .endif\n"
                   " 2$: .byte 4\n bra 2$\n .endm" % f()),
        ("m4", [], " .macro m4 a, b\n .byte a\n .ifndef %s\n .mexit\n .endif\n ldb b\n"
                   " .word a, b\n .endm" % f()),
        ("m5", ["m1", "m3"], " .macro m5 a\n m1 a, 3\n .byte 7\n m3 a\n nop\n .endm"),
        ("m6", [], " .macro m6 a\n .define Y /lda a/\n Y\n .undefine Y\n .byte 2\n .endm"),
        ("m7", [], " .macro m7 a, b, c\n .narg n7\n .byte n7, a\n .rept NR\n lda b,x\n .endm\n"
                   " .endm"),
        ("m9", [], " .macro m9 a\n .undefine Z\n .byte a\n lda a\n .endm"),
        ("mk", [], " .macro mk\n .macro m8 x\n .byte x\n ldx x\n .endm\n .endm"),
    ]

def macro_call(r, name, labels):
    args = lambda n: ", ".join(r.choice(labels + ["3", "0x10", "-2", "Z"]) for _ in range(n))
    return {"m1": lambda: "m1 %s" % args(2), "m2": lambda: "m2 %s" % args(1),
            "m3": lambda: "m3 %s" % args(1), "m4": lambda: "m4 %s" % args(2),
            "m5": lambda: "m5 %s" % args(1), "m6": lambda: "m6 %s" % args(1),
            "m7": lambda: "m7 %s" % args(r.randint(0, 3)), "mk": lambda: "mk",
            "m8": lambda: "m8 %s" % args(1), "m9": lambda: "m9 Z"}[name]()
def prog(r):
    labels = [f"L{i}" for i in range(12)]
    out = []
    if r.random() < 0.5: out.append(" .area CODE (ABS)"); out.append(" .org 0x%X" % r.choice([0, 0x80, 0xFF, 0x1000]))
    if r.random() < 0.4: out.append(" .setdp 0, CODE" if r.random()<0.5 else " .setdp")
    if r.random() < 0.3: out.append(" .macro m1 a, b\n lda a\n .byte b, 1\n 1$: nop\n bne 1$\n .endm")
    called = []
    if r.random() < 0.6:
        if " m1 " not in "\n".join(out) and r.random() < 0.5:
            out.append(" .macro m1 a, b\n lda a\n .byte b, 1\n 1$: nop\n bne 1$\n .endm")
        called.append("m1") if " m1 " in "\n".join(out) else None
        for name, needs, text in macros(r, labels):
            if r.random() < 0.6 and all(n in called for n in needs):
                out.append(text); called.append(name)
        if "mk" in called: called.append("m8")
    defined = set()
    for i in range(r.randint(10, 60)):
        k = r.random()
        L = r.choice(labels)
        lab = ""
        if r.random() < 0.25 and L not in defined:
            lab = L + ": "; defined.add(L)
        elif r.random() < 0.1:
            lab = "%d$: " % r.randint(1, 5)
        t = r.choice([
            "nop", "lda %s" % r.choice(labels), "lda <%s" % r.choice(labels), "ldx >%s" % r.choice(labels),
            "ldd #%s" % r.choice(labels + ["3", "0x1234"]), "leax %s,pcr" % r.choice(labels),
            "lda %s,x" % r.choice(labels + ["0", "-1", "15", "16", "-129", "300"]), "ldb [%s,y]" % r.choice(labels + ["3"]),
            "std ,u++", "pshs a,b,x", "tfr x,y", "bne %s" % r.choice(labels), "lbra %s" % r.choice(labels),
            "bra %d$" % r.randint(1, 5), ".byte 1,2,%s" % r.choice(labels), ".word %s - %s" % (r.choice(labels), r.choice(labels)),
            ".ascii /ab/", ".blkb %s" % r.choice(["2", labels[0] + "-" + labels[1]]), "jsr %s" % r.choice(labels),
            "cmpx #0x%X" % r.randint(0, 0xFFFF), ".even", "ldy %s" % r.choice(labels), "lda *%s" % r.choice(labels),
            ".word (%s + 3) * 2 - -%s, ~%s & 0xF0F0 | 1" % (r.choice(labels), r.choice(labels), r.choice(labels)),
            ".byte <%s, >%s, 'A, %d" % (r.choice(labels), r.choice(labels), r.randint(0, 255)),
            ".word \"BC, %s << 2, %s >> 1, . - %s" % (r.choice(labels), r.choice(labels), r.choice(labels)),
            ".asciz /x%d/" % r.randint(0, 9), ".ascis /yz/", "ldx #%s ^ 0x55 | 3" % r.choice(labels),
            ".byte 10, 11, 017" , "lda [,x++]", "exg a,b", "andcc #0xFE", "swi2",
        ])
        if k < 0.06:
            out.append(" .ifdef %s" % r.choice(labels)); out.append(" " + lab + t); out.append(" .else"); out.append(" nop"); out.append(" .endif")
        elif k < 0.10:
            out.append(" .if %s - %s" % (r.choice(labels), r.choice(labels))); out.append(" " + lab + t); out.append(" .endif")
        elif k < 0.13:
            out.append(" .define X /%s/" % r.choice(["nop", "lda 5,x", "lda L3"])); out.append(" X")
        elif k < 0.15:
            out.append(" .undefine X")
        elif k < 0.155:
            out.append(" .ifdef %s\n .radix %s\n .endif" % (r.choice(labels), r.choice(["x", "o", "d"])))
        elif k < 0.16:
            out.append(" .radix d")
        elif k < 0.18 and "m1" in "\n".join(out):
            out.append(" %sm1 %s, %d" % (lab, r.choice(labels), r.randint(0, 9)))
        elif k < 0.20:
            out.append(" .rept %d\n %s\n .endm" % (r.randint(0, 3), t))
        elif k < 0.22:
            out.append(" .area %s" % r.choice(["CODE", "DATA", "OTHER (OVR)"]))
        elif k < 0.24:
            out.append(" %s = %s + %d" % (r.choice(labels), r.choice(labels + ["."]), r.randint(0, 4)))
        elif k < 0.25:
            out.append(";! linker line %d" % i)
        elif k < 0.40 and called:
            call = macro_call(r, r.choice(called), labels)
            w = r.random()
            if w < 0.05:
                out.append(" .define Z /%s/" % r.choice(labels))
            elif w < 0.1:
                out.append(" .undefine Z\n .ifdef %s\n .define Z %s\n .else\n .define Z /0x%X/\n"
                           " .endif" % (r.choice(labels), r.choice(["/%s/" % r.choice(labels),
                                        "|^/1,%s/|" % r.choice(labels)]), r.randint(0, 0x200)))
            elif w < 0.15:
                out.append(" .define C /%s/" % call); call = "C"
            elif w < 0.2:
                out.append(" .undefine Z")
            elif w < 0.25:
                out.append(" .rept %s\n %s\n .byte 9\n .endm" % (r.choice(["2", "NR"]), call)); continue
            elif w < 0.3:
                out.append(" .ifdef %s\n %s%s\n .endif" % (r.choice(labels), lab, call)); continue
            out.append(" %s%s" % (lab, call))
        elif k < 0.43:
            out.append(" .rept NR\n %s\n 3$: .byte 3\n .endm" % t)
        elif k < 0.45:
            out.append(" .irp q, 1, %s, 5\n .byte q\n lda q\n .endm" % r.choice(labels))
        elif k < 0.46:
            out.append(" .irpc c, 12%d\n .byte c\n .endm" % r.randint(0, 9))
        else:
            out.append(" " + lab + t)
    for L in labels:
        if L not in defined and r.random() < 0.7:
            out.append("%s: nop" % L)
    if r.random() < 0.7:
        out.append("NR = %d" % r.randint(0, 3))
    return "\n".join(out) + "\n"
seed = int(sys.argv[1]); n = int(sys.argv[2]); d = sys.argv[3]
for i in range(n):
    r = random.Random(seed * 100000 + i)
    open(f"{d}/p{i}.asm", "w").write(prog(r))
