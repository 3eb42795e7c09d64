; Sprite and tile routines of a cartridge game, written with macros: register save and restore,
; a 16-bit compare and branch, unrolled copy loops and tables built with .irp, .irpc and .rept.
; Kept as a regression program: every call must expand to the same bytes.
	.title	Blitter
	.module	blitter
	.sbttl	Macros

SCREEN	=	0x0400		; text screen
ROW	=	32		; bytes per screen row
TILE_ROWS	=	8
	.globl	frame_hook

; Pushes the given registers; restore pulls them again.
	.macro	save	regs
	pshs	regs
	.endm
	.macro	restore	regs
	puls	regs
	.endm

; Branches to target when X equals the 16-bit value.
	.macro	beqx	value, target
	cmpx	#value
	lbeq	target
	.endm

; Copies n bytes from X to Y, unrolled; both pointers move on.
	.macro	copy	n
	.rept	n
	lda	,x+
	sta	,y+
	.endm
	.endm

; A row of a tile: the byte, then the pointer moves one screen row down.
	.macro	row	value
	lda	#value
	sta	,u
	leau	ROW,u
	.endm

; Waits for count frames; each expansion has its own 1$.
	.macro	wait	count
	ldb	#count
1$:	jsr	frame_hook
	decb
	bne	1$
	.endm

; Fills a screen row with a character given as a constant: at where when given, else the first.
	.macro	fillrow	char, where
	.narg	args
	.ifeq	args - 2
	ldx	#where
	.else
	ldx	#SCREEN
	.endif
	lda	#char
	ldb	#ROW
1$:	sta	,x+
	decb
	bne	1$
	.endm

	.sbttl	Code
	.area	CODE
start:	save	^/a,b,x,y,u/
	ldx	#sprite
	ldy	#SCREEN + 3 * ROW
	copy	4
	beqx	SCREEN + 4 * ROW, done
	fillrow	'*
	fillrow	' , SCREEN + ROW
	ldu	#SCREEN + 10
	.irp	v, 0x18, 0x3C, 0x7E, 0xFF
	row	v
	.endm
	wait	2
	wait	50
done:	restore	^/a,b,x,y,u,pc/

; Eight bytes of a sprite, and a table of row offsets.
sprite:	.irpc	c, 12345678
	.byte	0x10 * c + c
	.endm
offsets:	.irp	r, 0, 1, 2, 3, 4, 5, 6, 7
	.word	r * ROW
	.endm
	.rept	TILE_ROWS
	.byte	0
	.endm
name:	.irpc	c, BLIT
	.byte	'c
	.endm
	.byte	0
