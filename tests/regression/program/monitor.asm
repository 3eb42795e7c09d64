; A small 6809 monitor core: serial output, hex dump, memory fill and copy, checksum.
; Kept as a regression program: every listed instruction must assemble to the same bytes.
	.title	Monitor core
	.module	monitor
	.sbttl	Definitions

ACIA_CTL	=	0xFF68		; serial control/status
ACIA_DATA	=	0xFF69		; serial data
TX_EMPTY	=	0x02
STACK_TOP	=	0x7F00
LINE_LEN	=	16

	.globl	user_hook
	.area	DIRECT (PAG)
ptr:	.blkw	1
count:	.blkb	1
sum:	.blkw	1

	.area	CODE
	.sbttl	Entry
reset:	lds	#STACK_TOP
	clra
	tfr	a,dp
	ldx	#banner
	bsr	puts
	lbsr	dump_block
	jsr	user_hook
	bra	reset

; Print the NUL-terminated string at X.
puts:	pshs	a
1$:	lda	,x+
	beq	2$
	bsr	putc
	bra	1$
2$:	puls	a,pc

; Send A over the serial line once the transmitter is free.
putc:	pshs	b
3$:	ldb	ACIA_CTL
	bitb	#TX_EMPTY
	beq	3$
	sta	ACIA_DATA
	puls	b,pc

; Print A as two hexadecimal digits.
puthex:	pshs	a
	lsra
	lsra
	lsra
	lsra
	bsr	nibble
	puls	a
	anda	#0x0F
nibble:	adda	#'0
	cmpa	#'9
	bls	4$
	adda	#'A-'9-1
4$:	bra	putc

; Dump LINE_LEN bytes from *ptr and add them into *sum.
dump_block:
	ldx	*ptr
	ldb	#LINE_LEN
	stb	*count
5$:	lda	,x+
	pshs	a
	bsr	puthex
	puls	a
	adda	*sum+1
	sta	*sum+1
	bcc	6$
	inc	*sum
6$:	dec	*count
	bne	5$
	stx	*ptr
	rts

; Fill B bytes at X with A; copy D bytes from X to Y.
fill:	sta	,x+
	decb
	bne	fill
	rts
copy:	pshs	d,x,y,u
	tfr	d,u
7$:	lda	,x+
	sta	,y+
	leau	-1,u
	cmpu	#0
	bne	7$
	puls	d,x,y,u,pc

; Indexed forms that the encoder must keep choosing the same way.
modes:	lda	5,x
	lda	-100,y
	lda	1000,u
	lda	[2,s]
	ldd	[0x1234]
	lda	b,x
	ldd	d,y
	leax	table,pcr
	ldy	[table,pcr]
	exg	x,y
	mul
	sex
	abx
	swi
	lbeq	reset
	lbne	fill
	cwai	#0xEF
	andcc	#0xAF
	orcc	#0x50
	rti

banner:	.ascii	"Monitor ready"
	.db	13,10,0
table:	.dw	reset,puts,putc,puthex
	.dw	dump_block,fill,copy,modes
	.fcb	1,2,3,4,5,6,7,8,9,10,11,12
	.blkb	4
	.end
