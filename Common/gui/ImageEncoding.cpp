/*
 * Turns a bitmap into the bytes of an image file in memory, with an empty array standing for
 * failure. KPEncodeBitmap chooses the route: a Qt writer, or the GIF and JPEG 2000 encoders here.
 * The GIF route counts the opaque colours, keeps them or reduces them to a palette, then writes
 * one entry number per pixel. The JPEG 2000 route copies the pixels into 8-bit planes and lets
 * OpenJPEG write through callbacks into a growing buffer.
 */
#include "Common/gui/ImageEncoding.h"

#include <QBuffer>
#include <QHash>
#include <QImageWriter>

#include <gif_lib.h>
#include <openjpeg.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <span>
#include <vector>

namespace {

QByteArray encodeWithQt(const QImage& bitmap, const char* format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    // A failed write may already have put some bytes in the buffer, so they are dropped rather
    // than returned.
    return writer.write(bitmap) ? bytes : QByteArray();
}

int appendGIFBytes(GifFileType* gif, const GifByteType* data, int length)
{
    // UserData is the byte array encodeGIF passes to EGifOpen. Returning the full length tells
    // giflib that everything was written.
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

struct GIFFileCloser {
    void operator()(GifFileType* gif) const
    {
        // Serves the early returns, where the outcome no longer matters. On success encodeGIF
        // releases the handle and closes it itself to see the result.
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};

struct GIFMapFree {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

// GIF has no partial transparency: a pixel under half opacity is the one
// transparent entry, any other is taken as opaque.
bool isClear(QRgb pixel) { return qAlpha(pixel) < 128; }
// qRgb sets alpha to 255, so pixels that differ only in alpha, say 200 and 255, count as one
// colour.
QRgb opaque(QRgb pixel) { return qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel)); }

struct ColourCount {
    QRgb colour;
    qint64 count;
};

int channel(QRgb colour, int which)
{
    return which == 0 ? qRed(colour) : which == 1 ? qGreen(colour) : qBlue(colour);
}

// The channel along which the colours spread most, and how far.
std::pair<int, int> widestChannel(std::span<const ColourCount> colours)
{
    // Starting at -1 lets channel 0 win even when no channel spreads, and equal ranges go to the
    // earlier channel. The span must not be empty, as both extremes are dereferenced.
    std::pair<int, int> widest{0, -1};
    for (int which = 0; which < 3; ++which) {
        const auto [low, high] = std::minmax_element(colours.begin(), colours.end(), [which](auto a, auto b) {
            return channel(a.colour, which) < channel(b.colour, which);
        });
        const int range = channel(high->colour, which) - channel(low->colour, which);
        if (range > widest.second)
            widest = {which, range};
    }
    return widest;
}

QRgb meanColour(std::span<const ColourCount> colours)
{
    // Weighted by pixel count: a channel of 10 on three pixels and 20 on one gives 50 / 4 = 12.5,
    // rounded to 13. A box holds at least one counted colour, so the total is above zero.
    double sums[3] = {};
    qint64 total = 0;
    for (const ColourCount& c : colours) {
        for (int which = 0; which < 3; ++which)
            sums[which] += double(channel(c.colour, which)) * double(c.count);
        total += c.count;
    }
    const auto mean = [&](int which) { return int(std::lround(sums[which] / double(total))); };
    return qRgb(mean(0), mean(1), mean(2));
}

// Median cut: the box of colours that spreads widest is split at the median
// pixel of its widest channel until there are as many boxes as entries;
// each box gives the mean of its pixels.
std::vector<QRgb> medianCutPalette(std::vector<ColourCount> colours, std::size_t entries)
{
    // A box is a view into the colours parameter, not a copy. The boxes cover separate stretches
    // of that vector, so it must not be resized while they exist.
    struct Box {
        std::span<ColourCount> colours;
        std::pair<int, int> widest; // channel and range
    };
    std::vector<Box> boxes{{colours, widestChannel(colours)}};
    while (boxes.size() < entries) {
        const auto chosen = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
            return a.widest.second < b.widest.second;
        });
        if (chosen->widest.second == 0)
            break; // every box is down to one colour
        const std::span<ColourCount> box = chosen->colours;
        const int which = chosen->widest.first;
        // Sorts in place within this box's stretch, leaving the other boxes as they were.
        std::sort(box.begin(), box.end(),
                  [which](auto a, auto b) { return channel(a.colour, which) < channel(b.colour, which); });
        qint64 total = 0;
        for (const ColourCount& c : box)
            total += c.count;
        // Takes colours into the lower part until it holds half the pixels, always leaving one for
        // the upper part. Counts 5, 1, 1, 1 split after the first colour, since 2 * 5 is not below
        // 8; counts 1, 1, 1, 5 split after the third. A range above zero means at least two
        // colours, so neither part is empty.
        std::size_t split = 1;
        for (qint64 below = box[0].count; split + 1 < box.size() && 2 * below < total; ++split)
            below += box[split].count;
        *chosen = {box.first(split), widestChannel(box.first(split))};
        // Must come after the write through chosen: push_back may reallocate boxes and leave that
        // iterator dangling. The span in box is a copy and stays valid.
        boxes.push_back({box.subspan(split), widestChannel(box.subspan(split))});
    }
    std::vector<QRgb> palette;
    for (const Box& box : boxes)
        palette.push_back(meanColour(box.colours));
    return palette;
}

int nearestEntry(const std::vector<QRgb>& palette, QRgb colour)
{
    int nearest = 0;
    // The largest squared distance is 3 * 255 * 255 = 195075, well within an int. Equal distances
    // keep the earlier entry.
    int nearestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < int(palette.size()); ++i) {
        int distance = 0;
        for (int which = 0; which < 3; ++which) {
            const int d = channel(palette[i], which) - channel(colour, which);
            distance += d * d;
        }
        if (distance < nearestDistance) {
            nearest = i;
            nearestDistance = distance;
        }
    }
    return nearest;
}

// The image's own colours when they fit, else a palette chosen from them;
// and each colour's entry.
struct IndexedColours {
    std::vector<QRgb> palette;
    // Keyed by the colour with alpha forced to 255, so a lookup must pass its pixel through opaque
    // first.
    QHash<QRgb, int> entryOf;
    bool hasClear = false;
};

IndexedColours indexedColours(const QImage& argb)
{
    QHash<QRgb, qint64> counts;
    IndexedColours indexed;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            // Clear pixels are not counted. A wholly clear image therefore gives an empty palette,
            // which takes the short route below and never reaches the median cut.
            if (isClear(row[x]))
                indexed.hasClear = true;
            else
                ++counts[opaque(row[x])];
        }
    }
    // In the colours' order, not the hash's, so that the same image always
    // gives the same file.
    std::vector<ColourCount> colours;
    colours.reserve(counts.size());
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        colours.push_back({it.key(), it.value()});
    std::sort(colours.begin(), colours.end(), [](auto a, auto b) { return a.colour < b.colour; });
    // Entry numbers must fit in a byte, so a transparent entry takes one of the 256 places.
    const std::size_t entries = indexed.hasClear ? 255 : 256;
    if (colours.size() <= entries) {
        for (const ColourCount& c : colours) {
            // The palette's size before the push is the index the colour is about to get.
            indexed.entryOf.insert(c.colour, int(indexed.palette.size()));
            indexed.palette.push_back(c.colour);
        }
        return indexed;
    }
    indexed.palette = medianCutPalette(std::move(colours), entries);
    // The search runs once per distinct colour, which leaves encodeGIF a single hash lookup per
    // pixel.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        indexed.entryOf.insert(it.key(), nearestEntry(indexed.palette, it.key()));
    return indexed;
}

QByteArray encodeGIF(const QImage& bitmap)
{
    // ARGB32 is not premultiplied, so each row can be read as QRgb with its true colour values.
    const QImage argb = bitmap.convertToFormat(QImage::Format_ARGB32);
    if (argb.isNull())
        return {};
    const IndexedColours indexed = indexedColours(argb);
    // The transparent entry, where there is one, follows the colours.
    const int transparent = indexed.hasClear ? int(indexed.palette.size()) : -1;
    const int used = int(indexed.palette.size()) + (indexed.hasClear ? 1 : 0);
    // A GIF colour map has a power of two entries, and GifMakeMapObject refuses other counts. Five
    // colours and a transparent entry make 6, so the map gets 8 and the spare entries stay black.
    int mapSize = 2;
    while (mapSize < used)
        mapSize *= 2;
    std::vector<GifColorType> colors(mapSize, GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < indexed.palette.size(); ++i)
        colors[i] = {static_cast<GifByteType>(qRed(indexed.palette[i])),
                     static_cast<GifByteType>(qGreen(indexed.palette[i])),
                     static_cast<GifByteType>(qBlue(indexed.palette[i]))};
    const std::unique_ptr<ColorMapObject, GIFMapFree> map(GifMakeMapObject(mapSize, colors.data()));
    if (!map)
        return {};

    // Declared before the handle so that it is destroyed after it: closing the file on an early
    // return can still append here.
    QByteArray bytes;
    int error = 0;
    std::unique_ptr<GifFileType, GIFFileCloser> gif(EGifOpen(&bytes, appendGIFBytes, &error));
    if (!gif)
        return {};
    // Selects GIF89a, the version that defines the graphics control extension used for
    // transparency.
    EGifSetGifVersion(gif.get(), true);
    const int w = argb.width(), h = argb.height();
    if (EGifPutScreenDesc(gif.get(), w, h, 8, 0, map.get()) == GIF_ERROR)
        return {};
    if (transparent >= 0) {
        // The first byte switches transparency on, the next two are a zero delay and the last is
        // the transparent entry. The block applies to the image that follows, so it must be
        // written before the image descriptor.
        const GifByteType control[4] = {0x01, 0, 0, static_cast<GifByteType>(transparent)};
        if (EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_ERROR)
            return {};
    }
    // The null map means the image has no palette of its own and uses the one in the screen
    // descriptor.
    if (EGifPutImageDesc(gif.get(), 0, 0, w, h, false, nullptr) == GIF_ERROR)
        return {};
    std::vector<GifPixelType> line(w);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = static_cast<GifPixelType>(isClear(row[x]) ? transparent : indexed.entryOf.value(opaque(row[x])));
        if (EGifPutLine(gif.get(), line.data(), w) == GIF_ERROR)
            return {};
    }
    // Closing writes the trailer and frees the handle, so the bytes are complete only after it.
    // The release keeps GIFFileCloser from closing the handle a second time.
    const int closed = EGifCloseFile(gif.release(), &error);
    return closed == GIF_OK ? bytes : QByteArray();
}

// OpenJPEG writes through a stream; this one grows a byte array.
struct MemoryStream {
    QByteArray bytes;
    qint64 position = 0;
};

OPJ_SIZE_T writeToMemory(void* data, OPJ_SIZE_T size, void* user)
{
    auto* stream = static_cast<MemoryStream*>(user);
    // A write may land on earlier bytes after a seek back, so the array grows only when the write
    // passes its end: 4 bytes at position 10 of a 100-byte array replace bytes 10 to 13 and leave
    // its size at 100.
    const qint64 end = stream->position + static_cast<qint64>(size);
    if (end > stream->bytes.size())
        stream->bytes.resize(end);
    std::memcpy(stream->bytes.data() + stream->position, data, size);
    stream->position = end;
    return size;
}

OPJ_OFF_T skipInMemory(OPJ_OFF_T count, void* user)
{
    auto* stream = static_cast<MemoryStream*>(user);
    stream->position = std::max<qint64>(0, stream->position + count);
    return count;
}

OPJ_BOOL seekInMemory(OPJ_OFF_T position, void* user)
{
    static_cast<MemoryStream*>(user)->position = position;
    return position >= 0;
}

struct OPJImageDestroy {
    void operator()(opj_image_t* image) const { opj_image_destroy(image); }
};
struct OPJCodecDestroy {
    void operator()(opj_codec_t* codec) const { opj_destroy_codec(codec); }
};
struct OPJStreamDestroy {
    void operator()(opj_stream_t* stream) const { opj_stream_destroy(stream); }
};

QByteArray encodeJPEG2000(const QImage& bitmap)
{
    const QImage argb = bitmap.convertToFormat(QImage::Format_ARGB32);
    if (argb.isNull())
        return {};
    const int w = argb.width(), h = argb.height();
    // Asked of the original bitmap, because the ARGB32 copy has an alpha channel in any case.
    const bool alpha = bitmap.hasAlphaChannel();
    const int components = alpha ? 4 : 3;
    opj_image_cmptparm_t parameters[4];
    std::memset(parameters, 0, sizeof parameters);
    // In order: no subsampling, the full width and height, origin 0, 8 bits, unsigned.
    for (int c = 0; c < components; ++c)
        parameters[c] = {1, 1, static_cast<OPJ_UINT32>(w), static_cast<OPJ_UINT32>(h), 0, 0, 8, 8, 0};
    const std::unique_ptr<opj_image_t, OPJImageDestroy> image(
        opj_image_create(components, parameters, OPJ_CLRSPC_SRGB));
    if (!image)
        return {};
    // The area on the reference grid; with a subsampling of 1 it equals the pixel size.
    image->x0 = 0;
    image->y0 = 0;
    image->x1 = w;
    image->y1 = h;
    if (alpha)
        image->comps[3].alpha = 1;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            // The cast comes before the multiplication, so the product is formed in size_t and
            // cannot overflow an int on a large bitmap.
            const size_t i = static_cast<size_t>(y) * w + x;
            image->comps[0].data[i] = qRed(row[x]);
            image->comps[1].data[i] = qGreen(row[x]);
            image->comps[2].data[i] = qBlue(row[x]);
            if (alpha)
                image->comps[3].data[i] = qAlpha(row[x]);
        }
    }

    opj_cparameters_t settings;
    opj_set_default_encoder_parameters(&settings);
    // These override the library's defaults, which leave the reversible wavelet transform on, as
    // lossless output needs. The resolution count follows the smaller side: 20 by 300 gives
    // floor(4.32) + 1 = 5 levels, while 100 by 100 gives 7, cut to 6.
    settings.tcp_numlayers = 1;
    settings.tcp_rates[0] = 0; // lossless
    settings.cp_disto_alloc = 1;
    // No more resolution levels than the smaller side can be halved into.
    settings.numresolution = std::clamp(static_cast<int>(std::floor(std::log2(std::min(w, h)))) + 1, 1, 6);
    const std::unique_ptr<opj_codec_t, OPJCodecDestroy> codec(opj_create_compress(OPJ_CODEC_JP2));
    if (!codec || !opj_setup_encoder(codec.get(), &settings, image.get()))
        return {};
    // Declared before the stream, which holds a pointer to it, so that it outlives the stream.
    MemoryStream memory;
    const std::unique_ptr<opj_stream_t, OPJStreamDestroy> stream(
        opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE));
    if (!stream)
        return {};
    // The null free function leaves the buffer owned by this function.
    opj_stream_set_user_data(stream.get(), &memory, nullptr);
    opj_stream_set_write_function(stream.get(), writeToMemory);
    opj_stream_set_skip_function(stream.get(), skipInMemory);
    opj_stream_set_seek_function(stream.get(), seekInMemory);
    // The three steps must run in this order, and a failure skips the rest. The bytes are taken
    // only after opj_end_compress has finished the file.
    const bool encoded = opj_start_compress(codec.get(), image.get(), stream.get()) &&
                         opj_encode(codec.get(), stream.get()) && opj_end_compress(codec.get(), stream.get());
    return encoded ? memory.bytes : QByteArray();
}

} // namespace

std::optional<KPBitmapImageFileType> KPBitmapImageFileTypeFromNumber(unsigned number)
{
    // Works because the types run from 0 without gaps and JPEG2000 is the last; a type added after
    // it must replace it here.
    if (number > static_cast<unsigned>(KPBitmapImageFileType::JPEG2000))
        return std::nullopt;
    return static_cast<KPBitmapImageFileType>(number);
}

QStringList KPAcceptedExtensions(KPBitmapImageFileType type)
{
    switch (type) {
    case KPBitmapImageFileType::TIFF: return {QStringLiteral("tif"), QStringLiteral("tiff")};
    case KPBitmapImageFileType::BMP: return {QStringLiteral("bmp")};
    case KPBitmapImageFileType::GIF: return {QStringLiteral("gif")};
    case KPBitmapImageFileType::JPEG: return {QStringLiteral("jpg"), QStringLiteral("jpeg")};
    case KPBitmapImageFileType::PNG: return {QStringLiteral("png")};
    case KPBitmapImageFileType::JPEG2000: return {QStringLiteral("jp2")};
    }
    return {};
}

QByteArray KPEncodeBitmap(const QImage& bitmap, KPBitmapImageFileType type, std::optional<float> jpegQuality)
{
    if (bitmap.isNull())
        return {};
    switch (type) {
    case KPBitmapImageFileType::TIFF: return encodeWithQt(bitmap, "tiff", -1);
    case KPBitmapImageFileType::BMP: return encodeWithQt(bitmap, "bmp", -1);
    case KPBitmapImageFileType::GIF: return encodeGIF(bitmap);
    case KPBitmapImageFileType::JPEG:
        // Qt counts quality from 0 to 100: 0.9 becomes 90 and 0.125 becomes 12.5, rounded to 13.
        // The value is not clamped here.
        return encodeWithQt(bitmap, "jpeg", jpegQuality ? static_cast<int>(std::lround(*jpegQuality * 100)) : -1);
    case KPBitmapImageFileType::PNG: return encodeWithQt(bitmap, "png", -1);
    case KPBitmapImageFileType::JPEG2000: return encodeJPEG2000(bitmap);
    }
    return {};
}
