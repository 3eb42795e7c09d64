; demo.asm: a small 6809 cartridge program for the Kavrix toolchain.
;
; At reset it sets up the stacks, clears the text screen, copies a
; greeting onto it, adds up a table of bytes and keeps the sum, then
; polls a status port and calls one of two handlers through a table.

        .title  Kavrix demo cartridge
        .module demo

SCREEN  =       0x0400          ; text screen, 32 x 16 characters
SCREEN_SIZE =   512
STATUS  =       0xFF00          ; bit 7: a key is waiting
COUNT   =       8               ; bytes in the table

        .area   _CODE

start:  lds     #stack_top      ; hardware stack
        ldu     #user_top       ; user stack for the handlers
        bsr     clear_screen
        leax    greeting,pcr    ; pc-relative: the code may sit anywhere
        ldy     #SCREEN+32*2+4  ; third row, fifth column
1$:     lda     ,x+
        beq     2$
        sta     ,y+
        bra     1$
2$:     leax    table,pcr
        lbsr    sum_table
        std     total
        clr     key_count

poll:   lda     STATUS
        bita    #0x80
        beq     poll
        inc     key_count
        ldb     key_count
        andb    #1              ; odd and even key presses alternate
        aslb
        ldx     #handlers
        jsr     [b,x]
        bra     poll

; Fills the whole text screen with spaces, two bytes at a time.
clear_screen:
        ldx     #SCREEN
        ldd     #0x2020
1$:     std     ,x++
        cmpx    #SCREEN+SCREEN_SIZE
        blo     1$
        rts

; D = the sum of the COUNT bytes at X. Keeps X and Y.
sum_table:
        pshs    x,y
        ldy     #COUNT
        clra
        clrb
1$:     addb    ,x+
        adca    #0
        leay    -1,y
        bne     1$
        puls    x,y,pc

; Key handlers: each shows a marker in the top left corner.
show_even:
        lda     #'E
        sta     SCREEN
        rts

show_odd:
        lda     #'O
        sta     SCREEN
        ldd     total
        std     [total_at]      ; indirect through a pointer in the data
        rts

greeting:
        .ascii  "HELLO FROM THE CARTRIDGE"
        .byte   0
table:  .byte   1, 2, 3, 5, 8, 13, 21, 34
handlers:
        .word   show_even, show_odd
total_at:
        .word   SCREEN+SCREEN_SIZE-2

        .area   _DATA

total:  .blkw   1
key_count:
        .blkb   1
        .blkb   64
user_top:
        .blkb   128
stack_top:

        .end    start
