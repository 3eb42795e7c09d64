; Directive mix for the output comparison: areas, banks, includes, defines, conditionals.
	.title	Feature mix
	.sbttl	First part
	.module	mix
	.bank	B1 (base=0x4000, size=0x2000, fsfx=_B1)
	.area	CODE1 (REL, CON, BANK=B1)
	.area	DPAGE (PAG, ABS)
	.globl	ext_a, ext_b
	.define	SEVEN	"7"
	.define	ADDR	"0x1234"
.radix	10
value	=	SEVEN*3
gval	==	0x55
lval	=:	0x66
	.equ	e1, 12
e2	.gblequ	13
	.area	CODE1
start:	lda	#SEVEN
	ldx	#ADDR
	ldd	ext_a+2
	jsr	ext_b
	lbra	ext_b
	.byte	>start, <start, ext_a, 'Q, "RS
	.word	start, ext_a-1, value
1$:	.ascis	/hello/
	.asciz	"world\n\t\101\777"
	.ascii	'x
	.blkb	5
	.byte	1,2,3
	.blkw	3
	.word	1$
	.even
	.odd
	.fcb	0x10
	.fdb	0o777, 0b1010, 0q17, 0d99, 0h1f, 0x7fff*2
	.if	value-21
	.byte	0xEE
	.else
	.byte	0xDD
	.endif
	.ifdef	value
	.byte	1
	.endif
	.ifndef	nosuch
	.byte	2
	.endif
	.ifgt	-1
	.byte	3
	.endif
	.iflt	-1
	.byte	4
	.endif
	.nlist
	.byte	0x99
	.list
	.page
	.sbttl	Second part
	.area	DPAGE
	.org	0x20
dp1:	.blkb	2
	.setdp	0x0000, DPAGE
	.area	CODE1
	lda	*dp1
	ldb	dp1
	sta	<dp1
	.msg	"a message"
	.error	0
	.assume	1
	.include "inc_a.inc"
	.byte	from_inc
	.undefine SEVEN
	lda	#SEVEN
	.word	undefined_thing
	bad stuff here
	.byte	1/0
	.byte	(1+2
	.byte	256
	ldb	#0x1FF
	bra	far_away
	.blkb	200
far_away:
dup:	nop
dup:	nop
	nop ; comment
	abx;comment with no space
	.byte	0 ; trailing
	.end
