; Lines whose size pass 1 may take from pass 0, and lines that differ between the passes at the
; same place: conditionals on labels further down, a macro and includes taken in one pass only,
; a definition that changes a line, labels moving after offsets sized by value.
;! a line for the linker
	.area	_CODE
	.word	later, moved
start:	lda	#1
	ldx	#start
1$:	.byte	1, 1$, fwd
lab:	lab2::	.word	fwd, 2
2$:	bne	1$
	pshs	a,b
	tfr	a,b
	.asciz	/text/
	.macro	three
	.byte	3, 3, 3
	nop
	.endm
	.ifndef	later
	three
	.include "memo_a.inc"
count	=	7
	.else
	.include "memo_b.inc"
	.define	count	"1, 2, 3"
	.endif
	.byte	count
	.ifdef	later
	.byte	1
	.else
	.word	1, 2, 3
	.endif
	lda	fwd,x
	.byte	1 moved:
	.setdp	0x100
	lda	*fwd
	lda	fwd
	leax	there,pcr
	lda	[fwd,y]
a:	.byte	1
	.if	b - a - 3
	.byte	2, 3
	.endif
b:	nop
	.area	OTHER
	.word	4
	.rept	3
	.word	1
	nop
	.endm
	.area	_CODE
there:	nop
	three
fwd	=	0x10
later:	.word	later
