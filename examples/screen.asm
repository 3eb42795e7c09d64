; screen.asm: the screen routines of the demo cartridge, the second
; module of examples/demo.asm. It is assembled on its own; the linker
; resolves demo.asm's call of clear_screen and its handler table entry
; for show_odd, and this module's references to total and total_at.

        .module screen

SCREEN  =       0x0400          ; text screen, 32 x 16 characters
SCREEN_SIZE =   512

        .bank   cart (BASE=0x8000, SIZE=0x8000)
        .area   ROM (BANK=cart)

        .globl  total, total_at ; in demo.asm

; Fills the whole text screen with spaces, two bytes at a time.
clear_screen::
        ldx     #SCREEN
        ldd     #0x2020
1$:     std     ,x++
        cmpx    #SCREEN+SCREEN_SIZE
        blo     1$
        rts

; Key handler: shows a marker in the top left corner and copies the sum
; to the last word of the screen.
show_odd::
        lda     #'O
        sta     SCREEN
        ldd     total
        std     [total_at]      ; indirect through a pointer in demo.asm
        rts
