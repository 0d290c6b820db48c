// keyboard.cpp: the BIOS keyboard buffer and the key-state handler.

#include "input/keyboard.h"

#include "machine/pc.h"

#include <cstring>
#include <type_traits>

static_assert(std::is_same_v<KbdRoutine, InterruptRoutine>);

// Every global starts as zero (no key held, no handler, no saved routine),
// as kbd_reset_state leaves them.
uint8_t kbd_key_down[KBD_SCAN_CODES];
uint8_t kbd_keys_down = 0;
uint8_t kbd_handler_installed = 0;
KbdRoutine kbd_saved_vector = nullptr;

void kbd_reset_state() {
    std::memset(kbd_key_down, 0, sizeof kbd_key_down);
    kbd_keys_down = 0;
    kbd_handler_installed = 0;
    kbd_saved_vector = nullptr;
}

namespace {

constexpr uint8_t KBD_RELEASE_BIT = 0x80;
constexpr uint8_t PIC_END_OF_INTERRUPT = 0x20;

// A BIOS word as a KeyCode: the character alone when there is one.
KeyCode key_code_of(uint16_t word) {
    uint8_t character = uint8_t(word & 0xFF);
    return character != 0 ? KeyCode(character) : KeyCode(word);
}

void mark_down(uint8_t code) {
    if (kbd_key_down[code] != 0) return;  // typematic repeat of a held key
    kbd_key_down[code] = 1;
    kbd_keys_down++;
}

void mark_up(uint8_t code) {
    if (kbd_key_down[code] == 0) return;
    kbd_key_down[code] = 0;
    kbd_keys_down--;
}

}  // namespace

void kbd_flush() { pc_bios_data.kbd_tail = pc_bios_data.kbd_head; }

// The key events of this machine reach the buffer only while the program
// waits in INT 16h, so nothing can arrive between these three stores.
void kbd_inject(uint16_t word) {
    pc_bios_kbd_word(PC_KBD_BUFFER_START) = word;
    pc_bios_data.kbd_head = PC_KBD_BUFFER_START;
    pc_bios_data.kbd_tail = PC_KBD_BUFFER_START + 2;
}

KeyCode kbd_get_key() {
    uint16_t word = pc_int16_read_key();
    while (pc_int16_key_ready()) word = pc_int16_read_key();
    return key_code_of(word);
}

KeyCode kbd_poll_key() { return pc_int16_key_ready() ? kbd_get_key() : KeyCode(0); }

uint16_t kbd_flush_and_read() {
    kbd_flush();
    return pc_int16_read_key();
}

uint16_t kbd_read_word() { return pc_int16_read_key(); }

void kbd_install_handler() {
    if (kbd_handler_installed) return;
    kbd_keys_down = 0;
    for (uint8_t& entry : kbd_key_down) entry = 0;
    kbd_saved_vector = pc_int21_get_kbd_vector();
    pc_int21_set_kbd_vector(kbd_scan_handler);
    kbd_handler_installed = 1;
}

void kbd_remove_handler() {
    if (!kbd_handler_installed) return;
    pc_int21_set_kbd_vector(kbd_saved_vector);
    kbd_handler_installed = 0;
}

// E0h and E1h prefixes read as releases of 60h and 61h; an extended key
// shares its entry with the keypad key of the same scan code.
void kbd_scan_handler() {
    uint8_t byte = pc_inp(PC_PORT_KBD_DATA);
    if (byte & KBD_RELEASE_BIT) mark_up(uint8_t(byte & ~KBD_RELEASE_BIT));
    else mark_down(byte);
    pc_outp(PC_PORT_PIC, PIC_END_OF_INTERRUPT);
}
