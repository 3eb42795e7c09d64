; demo.asm: a small 6809 cartridge program for the Kavrix toolchain, the
; main module of two (the other is screen.asm).
;
; At reset it sets up the stacks, clears the text screen, copies a
; greeting onto it, adds up a table of bytes and keeps the sum, then
; polls a status port and calls one of two handlers through a table.
;
; Build the cartridge (see README, "From source to cartridge"):
;   kavasm -los demo && kavasm -los screen
;   kavlink -m -s -r -e start demo screen
;   cartpack 0 demo.bin && cartcheck CART.ZMK

        .title  Kavrix demo cartridge
        .module demo

SCREEN  =       0x0400          ; text screen, 32 x 16 characters
SCREEN_SIZE =   512
STATUS  =       0xFF00          ; bit 7: a key is waiting
COUNT   =       8               ; bytes in the table

        ; The cartridge ROM: one 32 KB bank at 0x8000. screen.asm says the
        ; same, and the linker puts both modules' parts of ROM in it.
        .bank   cart (BASE=0x8000, SIZE=0x8000)
        .area   ROM (BANK=cart)

        .globl  clear_screen, show_odd  ; in screen.asm

start:: lds     #stack_top      ; hardware stack
        ldu     #user_top       ; user stack for the handlers
        lbsr    clear_screen    ; into the other module: the linker fills in the offset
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

; Key handler for even presses (show_odd is in screen.asm): a marker in
; the top left corner.
show_even:
        lda     #'E
        sta     SCREEN
        rts

greeting:
        .ascii  "HELLO FROM THE CARTRIDGE"
        .byte   0
table:  .byte   1, 2, 3, 5, 8, 13, 21, 34
handlers:
        .word   show_even, show_odd     ; show_odd is in screen.asm
total_at::
        .word   SCREEN+SCREEN_SIZE-2

        .area   _DATA

total:: .blkw   1               ; screen.asm shows it too
key_count:
        .blkb   1
        .blkb   64
user_top:
        .blkb   128
stack_top:

        .end    start
