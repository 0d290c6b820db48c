// main.cpp: the program marrowby in a browser tab.
//
// The set comes from the browser's storage: the one the page names, else the
// sample; the fonts and the background picture are packed beside the program
// in WEB_HOME. When the user quits, the page says so and offers a new start.

#include "start.h"
#include "web.h"
#include "web_local.h"

#include <string>

int main() {
    web_start();
    std::string program = std::string(WEB_HOME) + "marrowby";
    std::string set = web_files_start_set();
    const char* argv[] = {program.c_str(), set.c_str(), nullptr};
    return ed_main(2, argv);
}
