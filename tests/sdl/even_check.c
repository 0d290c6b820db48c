/* even_check.c SHOT.ppm WINDOW.ppm SQUARE: whether a grab of the window
 * shows the screenshot (320 x 200) by the even sharp scale.
 *
 * The picture's box is the largest 4:3 box that fits the window, or with
 * SQUARE 1 the largest whole multiple of 320 x 200, centred, black around.
 * Page pixel p covers the box from p * size / pixels to (p + 1) * size /
 * pixels; each window pixel must be the area-weighted mean of the page
 * pixels it covers (worked out here in floating point, within 2 of 255 a
 * channel for the two roundings), exactly the page pixel where it covers
 * one, and on a seam no channel outside its page pixels'. Then, from the
 * window alone, the size of every page column and row: each boundary
 * between two page pixels is found in the column or row of most contrast
 * across it, to a fraction of a window pixel, and every page pixel must be
 * within a quarter of a window pixel of size / pixels and within one window
 * pixel of every other (where each is at least 2 window pixels large).
 * Prints what it finds; exits 1 on a fault, 2 on bad
 * input. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef struct {
    int w, h;
    unsigned char* rgb;
} Image;

static int read_ppm(const char* path, Image* im) {
    FILE* f = fopen(path, "rb");
    int max = 0;
    if (!f || fscanf(f, "P6 %d %d %d", &im->w, &im->h, &max) != 3 || max != 255 || fgetc(f) == EOF) return 1;
    im->rgb = malloc((size_t)im->w * im->h * 3);
    size_t n = fread(im->rgb, 3, (size_t)im->w * im->h, f);
    fclose(f);
    return n != (size_t)im->w * im->h;
}

static const unsigned char* at(const Image* im, int x, int y) { return im->rgb + ((size_t)y * im->w + x) * 3; }

/* How much of page pixel p the window pixel d of a box `size` showing `pixels` covers (0 to 1). */
static double cover(int d, int p, int size, int pixels) {
    double a = (double)d * pixels / size, b = (double)(d + 1) * pixels / size;
    double lo = a > p ? a : p, hi = b < p + 1 ? b : p + 1;
    return hi > lo ? (hi - lo) * size / pixels : 0;
}

/* The first page pixel that window pixel d covers, and how many (1 or 2). */
static int first_covered(int d, int size, int pixels, int* n) {
    int p = (int)((long long)d * pixels / size);
    *n = (long long)(d + 1) * pixels > (long long)(p + 1) * size ? 2 : 1;
    return p;
}

static int bx, by, bw, bh; /* the picture's box in the window */

static void find_box(int w, int h, int square) {
    int k = w / 320 < h / 200 ? w / 320 : h / 200;
    if (square && k >= 1) {
        bw = 320 * k, bh = 200 * k;
    } else {
        bh = w * 3 / 4 < h ? w * 3 / 4 : h;
        bw = bh * 4 / 3 < w ? bh * 4 / 3 : w;
    }
    bx = (w - bw) / 2, by = (h - bh) / 2;
}

/* Window pixel (x, y) of the box against the page; counts into the faults. */
static void check_pixel(const Image* shot, const Image* win, int x, int y, int* off, int* sharp, int* seam) {
    int nx, ny, px = first_covered(x, bw, 320, &nx), py = first_covered(y, bh, 200, &ny);
    const unsigned char* got = at(win, bx + x, by + y);
    for (int c = 0; c < 3; c++) {
        double want = 0;
        int lo = 255, hi = 0;
        for (int j = py; j < py + ny; j++)
            for (int i = px; i < px + nx; i++) {
                int v = at(shot, i, j)[c];
                want += v * cover(x, i, bw, 320) * cover(y, j, bh, 200);
                lo = v < lo ? v : lo, hi = v > hi ? v : hi;
            }
        if (fabs(got[c] - want) > 2) (*off)++;
        if (nx * ny == 1 && got[c] != lo) (*sharp)++;
        if (nx * ny > 1 && (got[c] < lo || got[c] > hi)) (*seam)++;
    }
}

/* Where the boundary between page pixels p and p + 1 lies in the window,
 * measured in the line across it of most contrast (-1 where there is too
 * little): window pixels wholly p's colour, plus the part of the seam. */
static double boundary(const Image* shot, const Image* win, int p, int across) {
    int best = 0, line = 0, chan = 0, size = across ? bw : bh, pixels = across ? 320 : 200;
    int lines = across ? 200 : 320, other = across ? bh : bw;
    for (int q = 0; q < lines; q++)
        for (int c = 0; c < 3; c++) {
            int a = across ? at(shot, p, q)[c] : at(shot, q, p)[c];
            int b = across ? at(shot, p + 1, q)[c] : at(shot, q, p + 1)[c];
            if (abs(a - b) > best) best = abs(a - b), line = q, chan = c;
        }
    if (best < 32) return -1;
    int mid = (int)((line + 0.5) * other / lines); /* the middle of that page line, in the window */
    int a = across ? at(shot, p, line)[chan] : at(shot, line, p)[chan];
    int b = across ? at(shot, p + 1, line)[chan] : at(shot, line, p + 1)[chan];
    /* From the first window pixel wholly p's to the last before p + 2 begins. */
    int from = (int)(((long long)p * size + pixels - 1) / pixels), to = (int)((long long)(p + 2) * size / pixels);
    double edge = from;
    for (int d = from; d < to; d++) {
        int v = across ? at(win, bx + d, by + mid)[chan] : at(win, bx + mid, by + d)[chan];
        double t = (double)(v - a) / (b - a);
        edge += t < 0 ? 1 : t > 1 ? 0 : 1 - t;
    }
    return edge;
}

/* The size of every page column (across) or row whose two boundaries are
 * found; 1 when one is off. */
static int check_sizes(const Image* shot, const Image* win, int across) {
    int pixels = across ? 320 : 200, size = across ? bw : bh, measured = 0, bad = 0;
    double want = (double)size / pixels, lo = 1e9, hi = -1, prev = 0;
    for (int p = 0; p < pixels; p++) {
        double next = p + 1 < pixels ? boundary(shot, win, p, across) : size;
        if (prev >= 0 && next >= 0) {
            double s = next - prev;
            measured++;
            lo = s < lo ? s : lo, hi = s > hi ? s : hi;
            if (fabs(s - want) > 0.25) {
                if (bad++ < 5) printf("%s %d is %.2f window pixels, not %.2f\n", across ? "column" : "row", p, s, want);
            }
        }
        prev = next;
    }
    printf("%d %s measured, %.2f to %.2f window pixels (%.2f each)\n", measured, across ? "columns" : "rows", lo, hi,
           want);
    return bad > 0 || hi - lo > 1 || measured < pixels / 2;
}

int main(int argc, char** argv) {
    Image shot = {0, 0, NULL}, win = {0, 0, NULL};
    if (argc != 4 || read_ppm(argv[1], &shot) || read_ppm(argv[2], &win) || shot.w != 320 || shot.h != 200) {
        fprintf(stderr, "usage: even_check SHOT.ppm WINDOW.ppm SQUARE (a 320 x 200 shot, binary PPMs)\n");
        return 2;
    }
    find_box(win.w, win.h, atoi(argv[3]));
    int off = 0, sharp = 0, seam = 0, bars = 0;
    for (int y = 0; y < win.h; y++)
        for (int x = 0; x < win.w; x++) {
            if (x >= bx && x < bx + bw && y >= by && y < by + bh)
                check_pixel(&shot, &win, x - bx, y - by, &off, &sharp, &seam);
            else bars += at(&win, x, y)[0] || at(&win, x, y)[1] || at(&win, x, y)[2];
        }
    printf(
        "box %dx%d at %d,%d: %d channels off the mean, %d sharp pixels' channels not their page pixel's, "
        "%d seam channels outside their page pixels', %d bar pixels not black\n",
        bw, bh, bx, by, off, sharp, seam, bars);
    /* A page pixel under 2 window pixels has no window line wholly its own to measure in. */
    int sizes = bw >= 640 && bh >= 400 ? check_sizes(&shot, &win, 1) | check_sizes(&shot, &win, 0) : 0;
    free(shot.rgb);
    free(win.rgb);
    return off || sharp || seam || bars || sizes;
}
