#include "Common/gui/ImageEncoding.h"

#include <QBuffer>
#include <QImageWriter>

#include <gif_lib.h>
#include <openjpeg.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

QByteArray encodeWithQt(const QImage& bitmap, const char* format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    return writer.write(bitmap) ? bytes : QByteArray();
}

int appendGIFBytes(GifFileType* gif, const GifByteType* data, int length)
{
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

struct GIFFileCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};

struct GIFMapFree {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

QByteArray encodeGIF(const QImage& bitmap)
{
    // Up to 256 colours exactly; beyond, each pixel's nearest in a colour cube.
    const QImage indexed =
        bitmap.convertToFormat(QImage::Format_ARGB32)
            .convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::ThresholdAlphaDither);
    if (indexed.isNull())
        return {};
    const QList<QRgb> table = indexed.colorTable();
    // Every entry under half opacity becomes the one transparent entry.
    int transparent = -1;
    for (int i = 0; i < table.size(); ++i)
        if (qAlpha(table[i]) < 128 && transparent < 0)
            transparent = i;
    int mapSize = 2;
    while (mapSize < table.size())
        mapSize *= 2;
    std::vector<GifColorType> colors(mapSize, GifColorType{0, 0, 0});
    for (int i = 0; i < table.size(); ++i)
        colors[i] = {static_cast<GifByteType>(qRed(table[i])), static_cast<GifByteType>(qGreen(table[i])),
                     static_cast<GifByteType>(qBlue(table[i]))};
    const std::unique_ptr<ColorMapObject, GIFMapFree> map(GifMakeMapObject(mapSize, colors.data()));
    if (!map)
        return {};

    QByteArray bytes;
    int error = 0;
    std::unique_ptr<GifFileType, GIFFileCloser> gif(EGifOpen(&bytes, appendGIFBytes, &error));
    if (!gif)
        return {};
    EGifSetGifVersion(gif.get(), true);
    const int w = indexed.width(), h = indexed.height();
    if (EGifPutScreenDesc(gif.get(), w, h, 8, 0, map.get()) == GIF_ERROR)
        return {};
    if (transparent >= 0) {
        const GifByteType control[4] = {0x01, 0, 0, static_cast<GifByteType>(transparent)};
        if (EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_ERROR)
            return {};
    }
    if (EGifPutImageDesc(gif.get(), 0, 0, w, h, false, nullptr) == GIF_ERROR)
        return {};
    std::vector<GifPixelType> line(w);
    for (int y = 0; y < h; ++y) {
        const uchar* row = indexed.constScanLine(y);
        for (int x = 0; x < w; ++x)
            line[x] = transparent >= 0 && qAlpha(table[row[x]]) < 128 ? transparent : row[x];
        if (EGifPutLine(gif.get(), line.data(), w) == GIF_ERROR)
            return {};
    }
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
    const bool alpha = bitmap.hasAlphaChannel();
    const int components = alpha ? 4 : 3;
    opj_image_cmptparm_t parameters[4];
    std::memset(parameters, 0, sizeof parameters);
    for (int c = 0; c < components; ++c)
        parameters[c] = {1, 1, static_cast<OPJ_UINT32>(w), static_cast<OPJ_UINT32>(h), 0, 0, 8, 8, 0};
    const std::unique_ptr<opj_image_t, OPJImageDestroy> image(
        opj_image_create(components, parameters, OPJ_CLRSPC_SRGB));
    if (!image)
        return {};
    image->x0 = 0;
    image->y0 = 0;
    image->x1 = w;
    image->y1 = h;
    if (alpha)
        image->comps[3].alpha = 1;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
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
    settings.tcp_numlayers = 1;
    settings.tcp_rates[0] = 0; // lossless
    settings.cp_disto_alloc = 1;
    // No more resolution levels than the smaller side can be halved into.
    settings.numresolution = std::clamp(static_cast<int>(std::floor(std::log2(std::min(w, h)))) + 1, 1, 6);
    const std::unique_ptr<opj_codec_t, OPJCodecDestroy> codec(opj_create_compress(OPJ_CODEC_JP2));
    if (!codec || !opj_setup_encoder(codec.get(), &settings, image.get()))
        return {};
    MemoryStream memory;
    const std::unique_ptr<opj_stream_t, OPJStreamDestroy> stream(
        opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE));
    if (!stream)
        return {};
    opj_stream_set_user_data(stream.get(), &memory, nullptr);
    opj_stream_set_write_function(stream.get(), writeToMemory);
    opj_stream_set_skip_function(stream.get(), skipInMemory);
    opj_stream_set_seek_function(stream.get(), seekInMemory);
    const bool encoded = opj_start_compress(codec.get(), image.get(), stream.get()) &&
                         opj_encode(codec.get(), stream.get()) && opj_end_compress(codec.get(), stream.get());
    return encoded ? memory.bytes : QByteArray();
}

} // namespace

std::optional<KPBitmapImageFileType> KPBitmapImageFileTypeFromNumber(unsigned number)
{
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
        return encodeWithQt(bitmap, "jpeg", jpegQuality ? static_cast<int>(std::lround(*jpegQuality * 100)) : -1);
    case KPBitmapImageFileType::PNG: return encodeWithQt(bitmap, "png", -1);
    case KPBitmapImageFileType::JPEG2000: return encodeJPEG2000(bitmap);
    }
    return {};
}
