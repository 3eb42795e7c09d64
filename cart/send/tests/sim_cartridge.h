// A simulated flash cartridge on a pseudo-terminal pair: the uploader opens the slave side as its
// serial device, a background thread plays the cartridge on the master side and records what
// arrives. Every wait is bounded, so a misbehaving uploader cannot hang a test.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// What the cartridge does. A reply of std::nullopt is silence.
struct CartridgeScript {
    // For greeting i (from 0), the pieces sent in answer, with a pause between pieces so that
    // they arrive in separate reads. Greetings past the end of the list get the last entry.
    std::vector<std::vector<std::string>> greeting_replies = {{"QRDY"}};
    int piece_pause_ms = 5;
    // Sent once the whole header has arrived.
    std::optional<std::string> header_reply = std::string(1, '\0');
    // Sent once bank k (from 1) has fully arrived; banks not listed answer with the byte k.
    std::map<int, std::optional<std::string>> bank_replies;
    // Stop reading from the line once the header has been answered, as a cartridge that hangs.
    bool stop_reading_after_header = false;
    // After answering this bank (from 1; 0 never), send `endless_text` again and again without
    // end, with `endless_pause_ms` between copies, as a cartridge stuck in a loop.
    int endless_after_bank = 0;
    std::string endless_text = "flash fault\r\n";
    int endless_pause_ms = 0;
};

// What the cartridge saw.
struct CartridgeLog {
    int greetings = 0;  // complete greetings received
    std::string upload; // every byte after the greetings: header, then the banks
    bool header_complete = false;
    int banks_complete = 0; // banks whose stored bytes all arrived
    std::string endless;    // what the endless sending put on the line
};

struct SimulatedCartridge {
    explicit SimulatedCartridge(CartridgeScript script);
    ~SimulatedCartridge();
    SimulatedCartridge(const SimulatedCartridge &) = delete;
    SimulatedCartridge &operator=(const SimulatedCartridge &) = delete;

    // The device path the uploader should open.
    const std::string &device() const { return slave_path; }

    // Collects what is still in flight, stops the thread and returns the log. Call once the
    // uploader has finished.
    CartridgeLog finish();

    int master = -1;
    int slave_keeper = -1; // keeps the line up between the uploader's open and close
    std::string slave_path;
    CartridgeScript script;
    CartridgeLog log;
    std::atomic<bool> stopping{false};
    std::thread player;
};

std::string bytes_of(std::initializer_list<int> values);
