; source for line symbols
;! a line for the debugger
	.module dbg
	.area	_CODE
entry:	lda	#1
	;!copy me
	bsr	sub
	rts
sub:	ldx	#entry
	rts
