# Random 6809 programs that stress pass-to-pass differences: forward references, conditionals on
# labels defined further down, .define changing text, setdp/direct choice, areas, temp labels,
# macros and blocks. Used to compare two kavasm binaries.
import random, sys
def prog(r):
    labels = [f"L{i}" for i in range(12)]
    out = []
    if r.random() < 0.5: out.append(" .area CODE (ABS)"); out.append(" .org 0x%X" % r.choice([0, 0x80, 0xFF, 0x1000]))
    if r.random() < 0.4: out.append(" .setdp 0, CODE" if r.random()<0.5 else " .setdp")
    if r.random() < 0.3: out.append(" .macro m1 a, b\n lda a\n .byte b, 1\n 1$: nop\n bne 1$\n .endm")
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
        ])
        if k < 0.06:
            out.append(" .ifdef %s" % r.choice(labels)); out.append(" " + lab + t); out.append(" .else"); out.append(" nop"); out.append(" .endif")
        elif k < 0.10:
            out.append(" .if %s - %s" % (r.choice(labels), r.choice(labels))); out.append(" " + lab + t); out.append(" .endif")
        elif k < 0.13:
            out.append(" .define X /%s/" % r.choice(["nop", "lda 5,x", "lda L3"])); out.append(" X")
        elif k < 0.15:
            out.append(" .undefine X")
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
        else:
            out.append(" " + lab + t)
    for L in labels:
        if L not in defined and r.random() < 0.7:
            out.append("%s: nop" % L)
    return "\n".join(out) + "\n"
seed = int(sys.argv[1]); n = int(sys.argv[2]); d = sys.argv[3]
for i in range(n):
    r = random.Random(seed * 100000 + i)
    open(f"{d}/p{i}.asm", "w").write(prog(r))
