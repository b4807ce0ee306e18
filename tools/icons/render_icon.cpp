// Renders an SVG to a square PNG: render_icon IN.svg SIZE OUT.png (the build makes the
// launcher icons from the game's own art with it).
#include <librsvg/rsvg.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: render_icon IN.svg SIZE OUT.png\n");
        return 2;
    }
    // atoi gives 0 for text that does not start with a number, so the range check below also turns
    // such arguments away.
    int size = std::atoi(argv[2]);
    if (size < 1 || size > 4096) {
        std::fprintf(stderr, "render_icon: SIZE must be 1 to 4096, not \"%s\"\n", argv[2]);
        return 2;
    }
    GError* error = nullptr;
    RsvgHandle* svg = rsvg_handle_new_from_file(argv[1], &error);
    if (!svg) {
        std::fprintf(stderr, "render_icon: cannot read %s: %s\n", argv[1], error ? error->message : "unknown error");
        return 1;
    }
    // A new ARGB32 surface is fully transparent, so whatever the drawing leaves uncovered stays
    // clear in the PNG.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    // The drawing is scaled to fit this box with its proportions kept, so a wide one leaves clear
    // bands above and below.
    RsvgRectangle box{0, 0, double(size), double(size)};
    bool ok = rsvg_handle_render_document(svg, cr, &box, &error);
    cairo_destroy(cr);
    if (ok) ok = cairo_surface_write_to_png(surface, argv[3]) == CAIRO_STATUS_SUCCESS;
    else std::fprintf(stderr, "render_icon: cannot draw %s: %s\n", argv[1], error ? error->message : "unknown error");
    cairo_surface_destroy(surface);
    g_object_unref(svg);
    return ok ? 0 : 1;
}
