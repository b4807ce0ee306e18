#include "engine/render/RenderContext.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Text.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
// Scratch buffers shared by every pass (drawing is single-threaded): no allocation once grown.
std::vector<SDL_Vertex> gVerts;
std::vector<Vertex> gShape;
std::vector<int> gIndices;
std::vector<Vec2> gOutline;
std::vector<SDL_Vertex> gClipped;
std::vector<SDL_Vertex> gCut;

Uint8 Byte(float v) { return Uint8(std::lround(Mathf::Clamp01(v) * 255.0f)); }
SDL_Color ToSdl(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }
uint64_t Packed(Color c) { return uint64_t(Byte(c.r)) << 24 | uint64_t(Byte(c.g)) << 16 | uint64_t(Byte(c.b)) << 8 | Byte(c.a); }

SDL_Vertex Mix(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
    auto byte = [t](Uint8 x, Uint8 y) { return Uint8(std::lround(float(x) + (float(y) - float(x)) * t)); };
    return {{a.position.x + (b.position.x - a.position.x) * t, a.position.y + (b.position.y - a.position.y) * t},
            {byte(a.color.r, b.color.r), byte(a.color.g, b.color.g), byte(a.color.b, b.color.b), byte(a.color.a, b.color.a)},
            {a.tex_coord.x + (b.tex_coord.x - a.tex_coord.x) * t, a.tex_coord.y + (b.tex_coord.y - a.tex_coord.y) * t}};
}

// The part of a triangle inside the box [x0, x1] x [y0, y1], as a convex polygon of at
// most 9 corners written to `out`; returns how many.
int ClipTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, float x0, float y0, float x1, float y1,
                 SDL_Vertex* out) {
    SDL_Vertex buf[2][9];
    buf[0][0] = a, buf[0][1] = b, buf[0][2] = c;
    int n = 3, from = 0;
    for (int edge = 0; edge < 4 && n > 0; ++edge) {
        auto dist = [&](const SDL_Vertex& v) {  // >= 0 inside
            switch (edge) {
                case 0: return v.position.x - x0;
                case 1: return x1 - v.position.x;
                case 2: return v.position.y - y0;
                default: return y1 - v.position.y;
            }
        };
        const SDL_Vertex* in = buf[from];
        SDL_Vertex* to = buf[1 - from];
        int m = 0;
        for (int i = 0; i < n; ++i) {
            const SDL_Vertex& p = in[i];
            const SDL_Vertex& q = in[(i + 1) % n];
            float dp = dist(p), dq = dist(q);
            if (dp >= 0) to[m++] = p;
            if ((dp >= 0) != (dq >= 0) && m < 9) to[m++] = Mix(p, q, dp / (dp - dq));
        }
        n = m;
        from = 1 - from;
    }
    for (int i = 0; i < n; ++i) out[i] = buf[from][i];
    return n;
}

// SDL's software rasterizer works in 32-bit integers: positions in half pixels, and per
// textured triangle the texel coordinate times eight times its area in pixels. Vertices
// far off the target, or a textured triangle of a few million pixels (a full picture at
// 2048x4096), overflow them and it reads outside the texture. Such triangles are cut to
// the target and split until that product keeps a factor of two to spare.
constexpr float kSoftwareMargin = 64;          // pixels past the target a vertex may reach
constexpr double kSoftwareTexelArea = 1 << 27;  // texel coordinate x area (pixels), at most

// The texel coordinate SDL makes of a vertex's texture coordinate (what it multiplies).
double TexelReach(const SDL_Vertex& v, Vec2 texels) {
    return std::max(std::fabs(double(v.tex_coord.x) * texels.x), std::fabs(double(v.tex_coord.y) * texels.y)) + 1;
}

double TriangleArea(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    return std::fabs(double(b.position.x - a.position.x) * double(c.position.y - a.position.y) -
                     double(b.position.y - a.position.y) * double(c.position.x - a.position.x)) * 0.5;
}

// How often a triangle must be split in four for SDL's software rasterizer.
int SplitsForSoftware(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, Vec2 texels) {
    if (texels.x <= 0) return 0;
    double reach = std::max(TexelReach(a, texels), std::max(TexelReach(b, texels), TexelReach(c, texels)));
    double over = TriangleArea(a, b, c) * reach / kSoftwareTexelArea;
    int splits = 0;
    // Past six (4096 pieces) the texel coordinates themselves are out of range (a texture
    // repeated 1e20 times): splitting cannot help such a draw.
    for (; over > 1 && splits < 6; over *= 0.25) ++splits;
    return splits;
}

// The middle of an edge, the same whichever way round the edge is given, so that two
// triangles split along a shared edge meet without a crack.
SDL_Vertex Middle(const SDL_Vertex& a, const SDL_Vertex& b) {
    auto byte = [](Uint8 x, Uint8 y) { return Uint8((int(x) + int(y) + 1) / 2); };
    return {{(a.position.x + b.position.x) * 0.5f, (a.position.y + b.position.y) * 0.5f},
            {byte(a.color.r, b.color.r), byte(a.color.g, b.color.g), byte(a.color.b, b.color.b), byte(a.color.a, b.color.a)},
            {(a.tex_coord.x + b.tex_coord.x) * 0.5f, (a.tex_coord.y + b.tex_coord.y) * 0.5f}};
}

// Appends a triangle for SDL_RenderGeometry without indices. SDL's software renderer takes
// two triangles in a row that share two corners for a rectangle when the corners line up
// with the axes, and blits that rectangle instead, wrongly for pieces of a cut or split
// triangle: a flat triangle away from the target between any two keeps them apart.
void EmitSoftware(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, std::vector<SDL_Vertex>& out) {
    if (!out.empty()) {
        const SDL_Vertex apart{{-8, -8}, {0, 0, 0, 0}, {0, 0}};
        out.insert(out.end(), {apart, apart, apart});
    }
    out.insert(out.end(), {a, b, c});
}

// Appends the triangle split `splits` times at its edges' midpoints (colours and texture
// coordinates are affine, so the pieces draw the same picture).
void SplitForSoftware(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int splits,
                      std::vector<SDL_Vertex>& out) {
    if (splits <= 0) {
        EmitSoftware(a, b, c, out);
        return;
    }
    SDL_Vertex ab = Middle(a, b), bc = Middle(b, c), ca = Middle(c, a);
    SplitForSoftware(a, ab, ca, splits - 1, out);
    SplitForSoftware(ab, b, bc, splits - 1, out);
    SplitForSoftware(ca, bc, c, splits - 1, out);
    SplitForSoftware(ab, bc, ca, splits - 1, out);
}

// True when a draw of gVerts must go through ClipTriangle and SplitForSoftware.
bool NeedsSoftwareCut(int width, int height, int vertexCount, const int* indices, int indexCount, Vec2 texels) {
    for (int i = 0; i < vertexCount; ++i) {
        const SDL_FPoint& p = gVerts[size_t(i)].position;
        if (!(p.x >= -kSoftwareMargin && p.x <= float(width) + kSoftwareMargin && p.y >= -kSoftwareMargin &&
              p.y <= float(height) + kSoftwareMargin))
            return true;
    }
    if (texels.x <= 0) return false;
    int count = indices ? indexCount : vertexCount;
    for (int k = 0; k + 2 < count; k += 3) {
        int i0 = indices ? indices[k] : k, i1 = indices ? indices[k + 1] : k + 1, i2 = indices ? indices[k + 2] : k + 2;
        if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount) continue;
        if (SplitsForSoftware(gVerts[size_t(i0)], gVerts[size_t(i1)], gVerts[size_t(i2)], texels) > 0) return true;
    }
    return false;
}

// Cuts a turned or mirrored copy down to the part that can reach a `width` x `height`
// target: `d` and `pivot` (relative to `d`) shrink to whole texels of the source, which
// goes to `out`. False when nothing of it reaches the target.
bool ClipTurned(const Texture& texture, float degrees, bool flipX, bool flipY, const PixelRect* src, int width,
                int height, SDL_FRect& d, Vec2& pivot, SDL_Rect& out) {
    double sx0 = src ? int(src->x) : 0, sy0 = src ? int(src->y) : 0;
    double sw = src ? int(src->w) : texture.width(), sh = src ? int(src->h) : texture.height();
    if (!(sw > 0 && sh > 0)) return false;
    // The target's corners in the copy's own unturned frame, about the turn's centre.
    double cx = double(d.x) + pivot.x, cy = double(d.y) + pivot.y;
    double rad = -double(degrees) * double(kDeg2Rad), cs = std::cos(rad), sn = std::sin(rad);
    double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
    for (int k = 0; k < 4; ++k) {
        double x = (k & 1 ? width : 0) - cx, y = (k & 2 ? height : 0) - cy;
        double px = cx + x * cs - y * sn, py = cy + x * sn + y * cs;
        lo[0] = std::min(lo[0], px), hi[0] = std::max(hi[0], px);
        lo[1] = std::min(lo[1], py), hi[1] = std::max(hi[1], py);
    }
    // Texels (as fractions of the copy, mirrored where flipped) that cover that box.
    auto span = [](double a, double b, double start, double size, double texels, bool mirror, int& t0, int& t1) {
        double f0 = std::clamp((a - start) / size, 0.0, 1.0), f1 = std::clamp((b - start) / size, 0.0, 1.0);
        if (mirror) f0 = 1 - f0, f1 = 1 - f1, std::swap(f0, f1);
        t0 = int(std::floor(f0 * texels)) - 1, t1 = int(std::ceil(f1 * texels)) + 1;  // a texel more for filtering
        t0 = std::max(t0, 0), t1 = std::min(t1, int(texels));
        return t1 > t0;
    };
    int u0, u1, v0, v1;
    if (!(hi[0] > d.x && lo[0] < double(d.x) + d.w && hi[1] > d.y && lo[1] < double(d.y) + d.h)) return false;
    if (!span(lo[0], hi[0], d.x, d.w, sw, flipX, u0, u1) || !span(lo[1], hi[1], d.y, d.h, sh, flipY, v0, v1))
        return false;
    // Back to the destination: the part those texels cover.
    auto place = [](int t0, int t1, double start, double size, double texels, bool mirror, double& a, double& b) {
        double f0 = t0 / texels, f1 = t1 / texels;
        if (mirror) f0 = 1 - f0, f1 = 1 - f1, std::swap(f0, f1);
        a = start + f0 * size, b = start + f1 * size;
    };
    double x0, x1, y0, y1;
    place(u0, u1, d.x, d.w, sw, flipX, x0, x1);
    place(v0, v1, d.y, d.h, sh, flipY, y0, y1);
    // Texels larger than the target (a tiny texture blown up past all sense) would still
    // need a giant surface: such a copy is left out.
    if ((x1 - x0) * (y1 - y0) > 16.0 * width * height) return false;
    out = {int(sx0) + u0, int(sy0) + v0, u1 - u0, v1 - v0};
    d = {float(x0), float(y0), float(x1 - x0), float(y1 - y0)};
    pivot = {float(cx - x0), float(cy - y0)};
    return true;
}
}  // namespace

void FrameRecord::Tint(Color c) { Exact(Packed(c)); }

void FrameRecord::Turn(float degrees, float radius) { Near(degrees, kRad2Deg / std::max(radius, 1.0f)); }

void FrameRecord::Text(std::string_view s) { Exact(std::hash<std::string_view>{}(s)); }

void FrameRecord::Bits(float v) {
    uint32_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    Exact(b);
}

bool FrameRecord::LooksLike(const FrameRecord& shown) const {
    if (exact_ != shown.exact_ || values_.size() != shown.values_.size()) return false;
    for (size_t i = 0; i < values_.size(); ++i)
        if (!(std::fabs(values_[i] - shown.values_[i]) <= tolerances_[i])) return false;
    return true;
}

RenderContext::RenderContext(RenderDevice& device, const Camera* camera, int targetWidth, int targetHeight,
                             FrameRecord* record)
    : device_(device), camera_(camera), width_(targetWidth), height_(targetHeight), record_(record) {
    if (camera) {
        float size = camera->orthographicSize > 1e-6f ? camera->orthographicSize : 1e-6f;
        ppu_ = float(targetHeight) / (2.0f * size);
        Vec3 c = camera->node().position();
        offset_ = {float(targetWidth) * 0.5f - c.x * ppu_, float(targetHeight) * 0.5f + c.y * ppu_};
    }
}

Affine2 RenderContext::ToPixels(const Affine2& m) const {
    Affine2 p{ppu_, 0, 0, -ppu_, offset_.x, offset_.y};
    if (!camera_) p = Affine2{};
    return p * m;
}

void RenderContext::DrawTexture(const Texture& texture, const PixelRect& dst, Color tint, float degrees, Vec2 pivot,
                                bool flipX, bool flipY, const PixelRect* src) {
    SDL_Texture* t = texture.sdl();
    if (!t || dst.w == 0 || dst.h == 0) return;
    if (record_) {
        FrameRecord& r = *record_;
        r.Exact('t');
        r.Exact(texture.serial());
        r.Exact(Packed(tint));
        r.Exact(uint64_t(flipX) | uint64_t(flipY) << 1);
        if (src) r.Exact(uint64_t(int(src->x)) << 48 ^ uint64_t(int(src->y)) << 32 ^ uint64_t(int(src->w)) << 16 ^ uint64_t(int(src->h)));
        r.Pixel({dst.x, dst.y});
        r.Pixel({dst.w, dst.h});
        r.Pixel(pivot);
        // A turn moves the corner farthest from its centre most: a pixel there at most.
        r.Turn(degrees, std::hypot(std::max(pivot.x, dst.w - pivot.x), std::max(pivot.y, dst.h - pivot.y)));
        return;
    }
    SDL_Color c = ToSdl(tint);
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, c.a);
    SDL_SetTextureBlendMode(t, texture.opaque() && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_FRect d{dst.x, dst.y, dst.w, dst.h};
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_Rect s;
    SDL_Rect* sp = nullptr;
    if (src) {
        s = {int(src->x), int(src->y), int(src->w), int(src->h)};
        sp = &s;
    }
    if (degrees == 0 && flip == 0) {
        SDL_RenderCopyF(device_.sdl(), t, sp, &d);
    } else {
        if (device_.IsSoftware() && d.w > 0 && d.h > 0 && double(d.w) * double(d.h) > 4.0 * double(width_) * double(height_)) {
            // SDL's software rotation and flip first copy into a surface the size of the
            // whole destination: gigabytes for art scaled far past the screen. Only the part
            // that can reach the target is drawn.
            if (!ClipTurned(texture, degrees, flipX, flipY, src, width_, height_, d, pivot, s)) return;
            sp = &s;
        }
        SDL_FPoint center{pivot.x, pivot.y};
        // The software renderer's smooth rotation costs three times its nearest one; art
        // edges are already antialiased in the texture, so rotated copies sample nearest.
        bool nearest = degrees != 0 && device_.IsSoftware();
        if (nearest) SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
        SDL_RenderCopyExF(device_.sdl(), t, sp, &d, double(degrees), &center, SDL_RendererFlip(flip));
        if (nearest) SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    ++drawCalls_;
}

void RenderContext::DrawTriangles(const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                                  const Texture* texture) {
    if (vertexCount < 3) return;
    if (record_) {
        FrameRecord& r = *record_;
        r.Exact('g');
        r.Exact(texture ? texture->serial() : 0);
        r.Exact(uint64_t(vertexCount) << 32 | uint64_t(uint32_t(indices ? indexCount : 0)));
        uint64_t order = 1469598103934665603ull;  // the index list, hashed
        for (int i = 0; indices && i < indexCount; ++i) order = (order ^ uint64_t(uint32_t(indices[i]))) * 1099511628211ull;
        r.Exact(order);
        float du = texture ? 0.5f / float(std::max(texture->width(), 1)) : 1.0f;
        float dv = texture ? 0.5f / float(std::max(texture->height(), 1)) : 1.0f;
        for (int i = 0; i < vertexCount; ++i) {
            r.Pixel(vertices[i].position);
            r.Exact(Packed(vertices[i].color));
            if (texture) {
                r.Near(vertices[i].uv.x, du);
                r.Near(vertices[i].uv.y, dv);
            }
        }
        return;
    }
    gVerts.resize(size_t(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        gVerts[size_t(i)] = {{v.position.x, v.position.y}, ToSdl(v.color), {v.uv.x, v.uv.y}};
    }
    SDL_Texture* t = texture ? texture->sdl() : nullptr;
    bool opaque = false;
    if (t) {
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
        bool solid = texture->opaque();
        for (int i = 0; i < vertexCount && solid; ++i) solid = gVerts[size_t(i)].color.a == 255;
        SDL_SetTextureBlendMode(t, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    } else {
        // Opaque shapes skip blending: the software renderer fills them much faster.
        opaque = true;
        for (int i = 0; i < vertexCount && opaque; ++i) opaque = gVerts[size_t(i)].color.a == 255;
        if (opaque) SDL_SetRenderDrawBlendMode(device_.sdl(), SDL_BLENDMODE_NONE);
    }
    Vec2 texels = t ? Vec2{float(texture->width()), float(texture->height())} : Vec2{};
    if (device_.IsSoftware() && NeedsSoftwareCut(width_, height_, vertexCount, indices, indexCount, texels)) {
        gCut.clear();
        int count = indices ? indexCount : vertexCount;
        for (int k = 0; k + 2 < count; k += 3) {
            int i0 = indices ? indices[k] : k, i1 = indices ? indices[k + 1] : k + 1, i2 = indices ? indices[k + 2] : k + 2;
            if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount) continue;
            SDL_Vertex poly[9];
            int n = ClipTriangle(gVerts[size_t(i0)], gVerts[size_t(i1)], gVerts[size_t(i2)], -1, -1, float(width_) + 1,
                                 float(height_) + 1, poly);
            for (int j = 1; j + 1 < n; ++j) gCut.insert(gCut.end(), {poly[0], poly[j], poly[j + 1]});
        }
        // Split alike where that stays within about 64k pieces; else each as it needs, within
        // that budget (neighbours may then show a hairline between them, never a crash).
        constexpr double kMaxPieces = 65536;
        double triangles = double(gCut.size() / 3);
        int splits = 0;
        for (size_t k = 0; k + 2 < gCut.size(); k += 3)
            splits = std::max(splits, SplitsForSoftware(gCut[k], gCut[k + 1], gCut[k + 2], texels));
        bool alike = triangles * std::pow(4.0, splits) <= kMaxPieces;
        int most = int(std::floor(std::log(kMaxPieces / std::max(triangles, 1.0)) / std::log(4.0)));
        gClipped.clear();
        for (size_t k = 0; k + 2 < gCut.size(); k += 3) {
            int n = alike ? splits : std::min(SplitsForSoftware(gCut[k], gCut[k + 1], gCut[k + 2], texels), most);
            SplitForSoftware(gCut[k], gCut[k + 1], gCut[k + 2], n, gClipped);
        }
        if (!gClipped.empty()) SDL_RenderGeometry(device_.sdl(), t, gClipped.data(), int(gClipped.size()), nullptr, 0);
    } else {
        SDL_RenderGeometry(device_.sdl(), t, gVerts.data(), vertexCount, indices, indices ? indexCount : 0);
    }
    if (opaque) SDL_SetRenderDrawBlendMode(device_.sdl(), SDL_BLENDMODE_BLEND);
    ++drawCalls_;
}

void RenderContext::FillRect(const PixelRect& r, Color c) {
    if (record_) {
        record_->Exact('r');
        record_->Exact(Packed(c));
        record_->Pixel({r.x, r.y});
        record_->Pixel({r.w, r.h});
        return;
    }
    SDL_Color s = ToSdl(c);
    SDL_SetRenderDrawColor(device_.sdl(), s.r, s.g, s.b, s.a);
    SDL_FRect f{r.x, r.y, r.w, r.h};
    SDL_RenderFillRectF(device_.sdl(), &f);
    ++drawCalls_;
}

void RenderContext::FillPolygon(const Vec2* points, int count, Color c) {
    if (count < 3) return;
    gOutline.assign(points, points + count);
    gIndices.clear();
    if (!TriangulatePolygon(gOutline, gIndices)) return;
    gShape.resize(size_t(count));
    for (int i = 0; i < count; ++i) gShape[size_t(i)] = {points[i], c, {}};
    DrawTriangles(gShape.data(), count, gIndices.data(), int(gIndices.size()));
}

void RenderContext::FillCircle(Vec2 center, float radius, Color c) {
    if (radius <= 0) return;
    // Enough segments that the chord error stays under a quarter pixel.
    // (Clamped as a float: a huge radius makes the step angle 0 and the count infinite.)
    float n = kPi / std::acos(std::max(-1.0f, 1.0f - 0.25f / std::max(radius, 0.5f)));
    int segments = n < 128 ? std::max(int(std::ceil(n)), 8) : 128;
    gShape.resize(size_t(segments) + 1);
    gIndices.resize(size_t(segments) * 3);
    gShape[0] = {center, c, {}};
    for (int i = 0; i < segments; ++i) {
        float a = float(i) * 2.0f * kPi / float(segments);
        gShape[size_t(i) + 1] = {{center.x + radius * std::cos(a), center.y + radius * std::sin(a)}, c, {}};
        gIndices[size_t(i) * 3] = 0;
        gIndices[size_t(i) * 3 + 1] = i + 1;
        gIndices[size_t(i) * 3 + 2] = (i + 1) % segments + 1;
    }
    DrawTriangles(gShape.data(), segments + 1, gIndices.data(), segments * 3);
}

void RenderContext::DrawPolyline(const Vec2* points, int count, float width, Color c, bool loop) {
    if (count < 2 || width <= 0) return;
    float half = width * 0.5f;
    gShape.clear();
    gIndices.clear();
    int n = count;
    auto normalOf = [&](int i, int j) {
        Vec2 d = (points[j] - points[i]).Normalized();
        return Vec2{-d.y, d.x};
    };
    for (int i = 0; i < n; ++i) {
        bool hasPrev = loop || i > 0, hasNext = loop || i < n - 1;
        Vec2 nPrev = hasPrev ? normalOf((i - 1 + n) % n, i) : Vec2{};
        Vec2 nNext = hasNext ? normalOf(i, (i + 1) % n) : Vec2{};
        Vec2 miter;
        float len = half;
        if (hasPrev && hasNext) {
            miter = (nPrev + nNext).Normalized();
            float dot = Vec2::Dot(miter, nNext);
            if (miter.SqrLength() < 1e-6f || dot < 0.25f) {  // hairpin: fall back to a bevel-ish width
                miter = nNext;
                dot = 1;
            }
            len = half / dot;
        } else {
            miter = hasPrev ? nPrev : nNext;
        }
        gShape.push_back({points[i] + miter * len, c, {}});
        gShape.push_back({points[i] - miter * len, c, {}});
    }
    int segments = loop ? n : n - 1;
    for (int s = 0; s < segments; ++s) {
        int a = s * 2, b = ((s + 1) % n) * 2;
        gIndices.insert(gIndices.end(), {a, a + 1, b, b, a + 1, b + 1});
    }
    DrawTriangles(gShape.data(), int(gShape.size()), gIndices.data(), int(gIndices.size()));
}

void RenderContext::DrawText(const TextLayout& layout, Vec2 topLeft, Color tint, float degrees, Vec2 pivot) {
    GlyphCache& cache = device_.glyphs();
    for (const GlyphPlacement& g : layout.glyphs) {
        const GlyphCache::Glyph& glyph = cache.Get(g.face, g.pixelSize, g.codepoint);
        if (!glyph.texture) continue;
        Color c{g.color.r * tint.r, g.color.g * tint.g, g.color.b * tint.b, g.color.a * tint.a};
        // Whole pixels keep unrotated glyphs crisp.
        float x = topLeft.x + g.position.x + float(glyph.offsetX);
        float y = topLeft.y + g.position.y;
        if (degrees == 0) {
            x = std::round(x);
            y = std::round(y);
        }
        PixelRect dst{x, y, float(glyph.width), float(glyph.height)};
        DrawTexture(*glyph.texture, dst, c, degrees, {pivot.x - x, pivot.y - y});
    }
}

}  // namespace engine
