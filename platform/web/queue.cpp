// queue.cpp: the page's events, translated as they come, kept for the machine's key waits.

#include "web_core.h"

#include "machine/host.h"
#include "machine/pc.h"

#include <deque>

namespace {

enum class Kind : uint8_t { key, scan, mouse, finger };  // finger: a mouse event of a touch

struct Event {
    Kind kind;
    uint16_t a;     // key word, scan byte or buttons
    int32_t x2, y;  // mouse position in driver units
};

std::deque<Event> queue;

bool key_waiting() { return pc_bios_data.kbd_head != pc_bios_data.kbd_tail; }

void deliver(const Event& e) {
    switch (e.kind) {
    case Kind::key: host_key(e.a); break;
    case Kind::scan: host_scan(uint8_t(e.a)); break;
    case Kind::mouse:
    case Kind::finger:
        host_pointer_hidden(e.kind == Kind::finger);
        host_mouse(e.a, e.x2, e.y);
        break;
    }
}

}  // namespace

uint8_t web_queue_key(const char* code, const char* key, uint8_t mods, bool down) {
    uint8_t bytes[2];
    int n = web_key_scan_bytes(code, !down, bytes);
    // Scan bytes go ahead of the word, since delivery stops once a word is waiting.
    for (int i = 0; i < n; i++) queue.push_back({Kind::scan, bytes[i], 0, 0});
    if (!down) return 0;
    WebKeyPress p = web_key_press(code, key, mods);
    if (p.word) queue.push_back({Kind::key, p.word, 0, 0});
    return p.claim;
}

void web_queue_pointer(int buttons, double px, double py, double w, double h, uint8_t finger) {
    int32_t x = 0, y = 0;
    web_box_to_screen(w, h, px, py, &x, &y);
    queue.push_back({finger ? Kind::finger : Kind::mouse, web_driver_buttons(buttons), x * 2, y});
}

int web_deliver_queued() {
    int n = 0;
    while (!queue.empty() && !key_waiting()) {
        Event e = queue.front();
        queue.pop_front();
        deliver(e);
        n++;
    }
    return n;
}

int web_queued() { return int(queue.size()); }

void web_queue_reset() { queue.clear(); }
