; second source file
	.area	_DATA
more:	.byte	1,2,3
	.word	start
	nop
