plain: .byte 1
 .byte 2
	lda #3
 .byte 4 
 .byte 5
