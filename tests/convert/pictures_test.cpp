// Picture files and packed screens through PNG, and back.

#include "convert_support.h"

#include <gtest/gtest.h>
#include <png.h>

namespace {

constexpr uint32_t W = 320, H = 200;

// A screen of bands in exact colours of the default palette (brown, red, grey, white).
Bytes banded_rgb() {
    const uint8_t colours[4][3] = {{170, 85, 0}, {255, 0, 0}, {0x9a, 0x9a, 0x9a}, {255, 255, 255}};
    Bytes px(size_t(W) * H * 3);
    for (uint32_t i = 0; i < W * H; i++)
        for (int k = 0; k < 3; k++) px[i * 3 + k] = colours[(i % W / 7 + i / W / 9) % 4][k];
    return px;
}

Bytes rgba_of(const std::string& path) {
    uint32_t w = 0, h = 0;
    Bytes px = read_png_rgba(path, &w, &h);
    // These checks do not stop the test, so a caller that indexes the result must first make sure
    // it is not empty.
    EXPECT_EQ(w, W);
    EXPECT_EQ(h, H);
    return px;
}

Bytes with_alpha(const Bytes& rgb) {
    Bytes out;
    // Adds an opaque alpha to each pixel, to compare RGB input with what read_png_rgba returns.
    for (size_t i = 0; i < rgb.size(); i += 3) out.insert(out.end(), {rgb[i], rgb[i + 1], rgb[i + 2], 255});
    return out;
}

TEST(ConvertPictures, PngsBecomePicturesAndComeBackTheSame) {
    Scratch s;
    write_png(s.path("a.png"), W, H, PNG_FORMAT_RGB, banded_rgb());
    // An indexed screen with a palette of its own, in levels the VGA can show.
    Bytes colormap = {0, 0, 0, 255, 0, 0, 0, 255, 0, 85, 170, 255};
    Bytes idx(size_t(W) * H);
    // Successive pixels take the four entries in turn, so a mistake in the order of the palette
    // would show.
    for (uint32_t i = 0; i < W * H; i++) idx[i] = uint8_t(i % 4);
    write_png(s.path("b.png"), W, H, PNG_FORMAT_RGB | PNG_FORMAT_FLAG_COLORMAP, idx, colormap, 4);
    // Neither option may change a pixel: --dither finds no error to spread among exact colours,
    // and --raw changes only how the pixels are stored.
    for (const char* option : {"--dither", "--raw"}) {
        Outcome r = run_convert({"png-to-picture", s.path("a.png"), s.path("b.png"), s.path("p.tvx"), option});
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(run_convert({"picture-to-png", s.path("p.tvx"), s.path("out.png"), "--all"}).status, 0);
        EXPECT_TRUE(rgba_of(s.path("out-00.png")) == with_alpha(banded_rgb())) << option;
        EXPECT_TRUE(rgba_of(s.path("out-01.png")) == rgba_of(s.path("b.png"))) << option;
        // --picture counts from 0, so picture 1 is the one that --all names out-01.png.
        ASSERT_EQ(run_convert({"picture-to-png", s.path("p.tvx"), s.path("one.png"), "--picture", "1"}).status, 0);
        EXPECT_EQ(read_file(s.path("one.png")), read_file(s.path("out-01.png")));
        // The exported PNGs carry the pictures' own palettes: they give the same file again.
        std::vector<std::string> again = {"png-to-picture", s.path("out-00.png"), s.path("out-01.png"),
                                          s.path("again.tvx")};
        // --dither is not passed again, because the file must come out the same without it. --raw
        // is, since it decides the storage. Building a std::string makes this compare text, not
        // pointers.
        if (option == std::string("--raw")) again.push_back("--raw");
        ASSERT_EQ(run_convert(again).status, 0);
        EXPECT_EQ(read_file(s.path("again.tvx")), read_file(s.path("p.tvx"))) << option;
    }
    // p.tvx is the file left by the last pass, which used --raw. Changing the order of the options
    // would change what info reports here.
    Outcome info = run_convert({"info", s.path("p.tvx")});
    EXPECT_NE(info.out.find("picture count 2"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("raw, with palette"), std::string::npos) << info.out;
}

TEST(ConvertPictures, APictureWithoutPaletteShowsTheDefaultOne) {
    Scratch s;
    Bytes colormap = {10, 20, 30, 40, 50, 60};
    // Every pixel is index 1. With --no-palette the index is kept as it is and the PNG's colour
    // for it is lost, so the export shows entry 1 of the default palette instead of 40, 50, 60.
    Bytes idx(size_t(W) * H, 1);
    write_png(s.path("b.png"), W, H, PNG_FORMAT_RGB | PNG_FORMAT_FLAG_COLORMAP, idx, colormap, 2);
    ASSERT_EQ(run_convert({"png-to-picture", s.path("b.png"), s.path("p.tvx"), "--no-palette"}).status, 0);
    ASSERT_EQ(run_convert({"picture-to-png", s.path("p.tvx"), s.path("out.png")}).status, 0);
    Bytes px = rgba_of(s.path("out.png"));
    // Stops here if the PNG could not be read, before the first pixel is taken from it.
    ASSERT_FALSE(px.empty());
    const Bytes pal = default_rgb();
    EXPECT_EQ(Bytes(px.begin(), px.begin() + 3), Bytes(pal.begin() + 3, pal.begin() + 6));  // entry 1
    // The file holds only picture 0, so asking for 1 is an error and not a fallback to the first.
    Outcome r = run_convert({"picture-to-png", s.path("p.tvx"), s.path("two.png"), "--picture", "1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("has no picture 1 (it holds 1)"), std::string::npos) << r.err;
}

TEST(ConvertPictures, PackedScreensGoThereAndBack) {
    Scratch s;
    write_png(s.path("a.png"), W, H, PNG_FORMAT_RGB, banded_rgb());
    ASSERT_EQ(run_convert({"png-to-packed", s.path("a.png"), s.path("a.scr")}).status, 0);
    ASSERT_EQ(run_convert({"packed-to-png", s.path("a.scr"), s.path("b.png")}).status, 0);
    EXPECT_TRUE(rgba_of(s.path("b.png")) == with_alpha(banded_rgb()));
    Bytes cut = read_file(s.path("a.scr"));
    // Half of the packed data cannot fill the screen. Decoding must report that and not export a
    // partly drawn picture.
    cut.resize(cut.size() / 2);
    write_file(s.path("cut.scr"), cut);
    Outcome r = run_convert({"packed-to-png", s.path("cut.scr"), s.path("c.png")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("does not decode to 320 x 200"), std::string::npos) << r.err;
}

TEST(ConvertPictures, DamagedPictureFilesAreNamedAsSuch) {
    Scratch s;
    write_png(s.path("a.png"), W, H, PNG_FORMAT_RGB, banded_rgb());
    ASSERT_EQ(run_convert({"png-to-picture", s.path("a.png"), s.path("p.tvx")}).status, 0);
    Bytes whole = read_file(s.path("p.tvx"));
    // Ten bytes are missing at the very end, so the picture is found but its pixels run short.
    write_file(s.path("cut.tvx"), Bytes(whole.begin(), whole.end() - 10));
    // Only the first 280 bytes are kept, so the file breaks off where it still refers to data
    // further on. The error is a different one from that of cut.tvx.
    write_file(s.path("head.tvx"), Bytes(whole.begin(), whole.begin() + 280));
    const std::pair<const char*, const char*> cases[] = {
        {"cut.tvx", "pixel data"},
        {"head.tvx", "past the end"},
    };
    for (const auto& [file, why] : cases) {
        Outcome r = run_convert({"picture-to-png", s.path(file), s.path("out.png")});
        EXPECT_EQ(r.status, 1) << file;
        EXPECT_NE(r.err.find(why), std::string::npos) << r.err;
        // info also returns 1 for a damaged file, but it puts the finding in its report on
        // standard output, not in an error message.
        Outcome info = run_convert({"info", s.path(file)});
        EXPECT_EQ(info.status, 1) << info.out;
        EXPECT_NE(info.out.find("DAMAGED"), std::string::npos) << info.out;
    }
    // out.png is not in the list: a failed export leaves no output, not even a partial one.
    EXPECT_EQ(s.names(), (std::vector<std::string>{"a.png", "cut.tvx", "head.tvx", "p.tvx"}));
}

}  // namespace
