// Encoding bitmaps in the common file formats: Qt's writers for TIFF, BMP,
// JPEG and PNG, giflib for GIF and OpenJPEG for JPEG 2000, which Qt cannot
// write.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

// Numbered as the desktop numbers them.
enum class KPBitmapImageFileType : unsigned {
    TIFF = 0,
    BMP = 1,
    GIF = 2,
    JPEG = 3,
    PNG = 4,
    JPEG2000 = 5,
};

// None for a number beyond the table.
std::optional<KPBitmapImageFileType> KPBitmapImageFileTypeFromNumber(unsigned number);
// The file-name extensions a type accepts, the one it appends first.
QStringList KPAcceptedExtensions(KPBitmapImageFileType type);

// The bitmap in that format; empty when it cannot be encoded. The JPEG
// quality is in [0, 1]; none leaves the writer's own default. GIF keeps the
// bitmap's colours exactly when there are at most 256 of them (255 when
// pixels under half opacity take the transparent entry), and beyond takes a
// palette chosen from them by median cut; JPEG 2000 is lossless, with alpha
// when the bitmap has it.
QByteArray KPEncodeBitmap(const QImage& bitmap, KPBitmapImageFileType type, std::optional<float> jpegQuality = {});
