/* Rasterizes SVG files onto one PNG contact sheet so art can be looked at without the game.
   cc -O2 tools/svg_sheet.c -o /tmp/svg_sheet $(pkg-config --cflags --libs librsvg-2.0 cairo)
   /tmp/svg_sheet out.png CELL_PX COLUMNS a.svg b.svg ... */
#include <librsvg/rsvg.h>
#include <cairo.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    if (argc < 5) {
        fprintf(stderr, "usage: %s out.png cell_px columns file.svg...\n", argv[0]);
        return 2;
    }
    int cell = atoi(argv[2]), cols = atoi(argv[3]);
    int n = argc - 4;
    int rows = (n + cols - 1) / cols;
    int w = cols < n ? cols : n;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w * cell, rows * cell);
    cairo_t* cr = cairo_create(s);
    /* checkerboard so transparency reads */
    for (int y = 0; y < rows * cell; y += 16)
        for (int x = 0; x < w * cell; x += 16) {
            double g = ((x / 16 + y / 16) % 2) ? 0.80 : 0.62;
            cairo_set_source_rgb(cr, g, g, g);
            cairo_rectangle(cr, x, y, 16, 16);
            cairo_fill(cr);
        }
    int bad = 0;
    for (int i = 0; i < n; ++i) {
        GError* err = NULL;
        RsvgHandle* h = rsvg_handle_new_from_file(argv[4 + i], &err);
        if (!h) {
            fprintf(stderr, "%s: %s\n", argv[4 + i], err ? err->message : "load failed");
            bad = 1;
            continue;
        }
        RsvgRectangle vp = {(i % cols) * cell + 4.0, (i / cols) * cell + 4.0, cell - 8.0, cell - 8.0};
        if (!rsvg_handle_render_document(h, cr, &vp, &err)) {
            fprintf(stderr, "%s: %s\n", argv[4 + i], err ? err->message : "render failed");
            bad = 1;
        }
        g_object_unref(h);
    }
    cairo_surface_write_to_png(s, argv[1]);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return bad;
}
