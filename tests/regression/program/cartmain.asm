; A cartridge entry split over three files: definitions and the text table come from includes,
; one of them nested. The converted listing must reassemble to the same bytes on its own.
	.title	Cartridge entry
	.module	cartmain
	.include "cartdefs.inc"

	.area	CODE
start:	lds	#STACK_TOP
	ldx	#greeting
	bsr	print
	cmpa	#'"		; a quote as a character constant
	beq	start
wait:	lda	ACIA_CTL
	bita	#TX_EMPTY
	beq	wait
	rts

print:	lda	,x+
	beq	1$
	bsr	putc
	bra	print
1$:	rts

putc:	sta	ACIA_DATA
	rts

here:	.include "carttext.inc"
	.dw	start,print,putc
	.end
