// The headless backend's screen pictures: page 0 through the DAC, widened to
// 8 bits and scaled up, read back by libpng.

#include "headless.h"
#include "machine/pc.h"
#include "picture/palette.h"
#include "support/files.h"
#include "support/fresh.h"

#include <gtest/gtest.h>
#include <png.h>

#include <vector>

namespace {

TEST(HeadlessPng, ShowsThePageThroughTheDacScaledUp) {
    fresh_machine();
    pal_set_color(1, 63, 32, 1);
    pal_set_color(2, 0, 10, 20);
    pc_display_memory[0] = 1;                  // top-left pixel
    pc_display_memory[PC_PAGE_BYTES - 1] = 2;  // bottom-right pixel
    TempDir dir;
    ASSERT_EQ(hl_save_png(dir.file("s.png").c_str(), 2), 0);

    png_image image{};
    // libpng's simplified reader needs the version set before the first call, in a structure that
    // is otherwise zero.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, dir.file("s.png").c_str()));
    EXPECT_EQ(image.width, 640u);
    EXPECT_EQ(image.height, 400u);
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    auto at = [&](int x, int y) {
        const uint8_t* c = &rgb[(size_t(y) * 640 + x) * 3];
        return std::vector<uint8_t>{c[0], c[1], c[2]};
    };
    // Each 6-bit DAC level v widens to v * 4 + v / 16, so that 63 reaches full 255: 32 gives 128 +
    // 2 = 130, 20 gives 80 + 1 = 81, and 1 gives 4.
    const std::vector<uint8_t> first = {255, 130, 4}, last = {0, 40, 81}, black = {0, 0, 0};
    EXPECT_EQ(at(0, 0), first);
    EXPECT_EQ(at(1, 1), first);  // the pixel's 2 x 2 square
    // Column 2 belongs to the page's second pixel, which is still colour 0, so the first square is
    // no wider than two.
    EXPECT_EQ(at(2, 0), black);
    EXPECT_EQ(at(639, 399), last);
    EXPECT_EQ(at(638, 398), last);
}

// The parent directory does not exist, so the file cannot be created, and the call must return 1.
TEST(HeadlessPng, ReportsAFileItCannotWrite) {
    fresh_machine();
    TempDir dir;
    EXPECT_EQ(hl_save_png(dir.file("missing/s.png").c_str()), 1);
}

}  // namespace
