// Every text cartsend prints beyond the shared image-preparation lines, kept together so they can
// be checked against each other at a glance. All go to standard output.
#pragma once

// --help.
inline constexpr const char *MSG_HELP =
    "Usage: cartsend type file [device]\n"
    "Prepares the raw ROM image file exactly as cartpack does and uploads it to the flash\n"
    "cartridge over a USB serial line (921600 baud, 8N1) instead of writing CART.ZMK.\n"
    "  type       cartridge type, as for cartpack\n"
    "  file       the raw ROM image, 1 to 262144 bytes\n"
    "  device     the serial device (default: the first that opens of\n"
    "             /dev/tty.SLAB_USBtoUART, /dev/tty.usbserial and, on Linux, /dev/ttyUSB0\n"
    "             and /dev/ttyACM0)\n"
    "  --help     show this help\n"
    "  --version  show the version\n";

// Serial link.
inline constexpr const char *MSG_TCGETATTR_FAILED = "Error from tcgetattr: %s\n";
inline constexpr const char *MSG_TCSETATTR_FAILED = "Error from tcsetattr: %s\n";
inline constexpr const char *MSG_SEND_STALLED = "ERROR: cartridge stopped accepting data\n";

// Why a device path could not be used, one line each after MSG_NO_CONNECTION.
inline constexpr const char *MSG_DEVICE_FAILED = "  %s: %s\n";
inline constexpr const char *REASON_MISSING = "missing";
inline constexpr const char *REASON_NO_PERMISSION = "permission denied";
inline constexpr const char *REASON_CANNOT_OPEN = "cannot open: %s";
inline constexpr const char *REASON_NOT_A_TERMINAL = "not a terminal";
inline constexpr const char *REASON_NOT_CONFIGURED = "cannot be configured";
inline constexpr const char *REASON_NO_ANSWER = "no answer from the cartridge";
inline constexpr const char *REASON_STALLED = "stopped accepting data";

// Upload protocol.
inline constexpr const char *MSG_NO_CONNECTION = "ERROR: unable to open quendrix connection..\n";
inline constexpr const char *MSG_NO_HEADER_SYNC = "ERROR: no header sync\n";
inline constexpr const char *MSG_WRONG_HEADER_SYNC = "ERROR: wrong header sync (%i != 0)\n";
inline constexpr const char *MSG_SENDING_BANK = "sending bank %i, size %i\n";
inline constexpr const char *MSG_NO_BANK_SYNC = "ERROR: no bank %i sync\n";
inline constexpr const char *MSG_WRONG_BANK_SYNC = "ERROR: wrong bank %i sync (%i != %i)\n";
inline constexpr const char *MSG_HIGH_BYTE = "0x%x ";
inline constexpr const char *MSG_KEEPS_SENDING =
    "\nERROR: cartridge keeps sending, stopped after %i bytes\n";
