// The embedded artwork against the catalog: every picture the logic may name
// is there, decodes, has its stated size and a transparent colour.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include "pictures.h"
#include "table/picture_catalog.h"
#include "table/pictures.h"

namespace vantry::qt {
namespace {

ui::Picture BitmapPicture(const char* name) {
    ui::Picture picture;
    picture.bitmap = name;
    return picture;
}

ui::Picture ResourcePicture(int id) {
    ui::Picture picture;
    picture.resourceId = id;
    return picture;
}

// The graphic control extension of a GIF names its transparent colour.
bool DeclaresTransparentColour(const QByteArray& gif) {
    const QByteArray marker("\x21\xF9\x04", 3);
    const qsizetype at = gif.indexOf(marker);
    return at >= 0 && at + 3 < gif.size() && (static_cast<unsigned char>(gif[at + 3]) & 1) != 0;
}

TEST(EmbeddedPictures, HoldExactlyTheCataloguedIds) {
    EXPECT_EQ(EmbeddedResourceIds(), table::ResourcePictureIds());
}

TEST(EmbeddedPictures, EveryPictureIsAGif89aOfItsSizeWithATransparentColour) {
    for (int id : table::ResourcePictureIds()) {
        const QByteArray bytes = ResourcePictureBytes(id);
        ASSERT_TRUE(bytes.startsWith("GIF89a")) << id;
        EXPECT_TRUE(DeclaresTransparentColour(bytes)) << id;
        const QImage image = DecodeResourcePicture(id);
        ASSERT_FALSE(image.isNull()) << id;
        const auto size = *table::ResourcePictureSize(id);
        EXPECT_EQ(image.width(), size.width) << id;
        EXPECT_EQ(image.height(), size.height) << id;
        // Every picture has rounded or cut-out edges: its top-left corner
        // must show the table through.
        EXPECT_TRUE(image.hasAlphaChannel()) << id;
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << id;
    }
}

TEST(EmbeddedPictures, CardCentresAreOpaque) {
    for (int id : {3, 47, 62, 16, 17, 18, 328, 340, 354}) {
        const QImage image = DecodeResourcePicture(id);
        EXPECT_EQ(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 255) << id;
    }
}

TEST(EmbeddedPictures, MissingIdsDecodeToNothing) {
    for (int id : {0, -1, 2, 520, 9999}) {
        EXPECT_TRUE(ResourcePictureBytes(id).isEmpty()) << id;
        EXPECT_TRUE(DecodeResourcePicture(id).isNull()) << id;
    }
}

TEST(EmbeddedBitmaps, EveryWindowBitmapDecodesAtItsSize) {
    for (const auto& bitmap : table::WindowBitmaps()) {
        const QImage image = DecodeWindowBitmap(bitmap.name);
        ASSERT_FALSE(image.isNull()) << bitmap.name;
        EXPECT_EQ(image.width(), bitmap.width) << bitmap.name;
        EXPECT_EQ(image.height(), bitmap.height) << bitmap.name;
    }
    EXPECT_TRUE(DecodeWindowBitmap("no-such-bitmap").isNull());
}

TEST(PictureCache, DecodesEachPictureOnceAndReusesIt) {
    PictureCache cache;
    const QPixmap& first = cache.Get(ResourcePicture(47));
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(&cache.Get(ResourcePicture(47)), &first);
    const QPixmap& table = cache.Get(BitmapPicture("table"));
    EXPECT_EQ(table.size(), QSize(1024, 768));
    EXPECT_EQ(&cache.Get(BitmapPicture("table")), &table);
    EXPECT_TRUE(cache.Get(ResourcePicture(9999)).isNull());
    EXPECT_TRUE(cache.Get(ui::Picture{}).isNull());
}

ui::Picture RunTimePicture(const QByteArray& bytes) {
    ui::Picture picture;
    picture.data = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
    return picture;
}

// The props plugin hands over a fresh copy of its chest picture for every
// chest of every show: once decoded, the picture is held once.
TEST(PictureCache, HoldsAPluginPictureOnceHoweverOftenItIsHandedOver) {
    PictureCache cache;
    const QByteArray gif = ResourcePictureBytes(47);
    ASSERT_FALSE(gif.isEmpty());
    const QPixmap& first = cache.Get(RunTimePicture(gif));
    ASSERT_FALSE(first.isNull());
    for (int show = 0; show < 200; ++show)
        EXPECT_EQ(&cache.Get(RunTimePicture(gif)), &first);
    EXPECT_EQ(cache.RunTimePictures(), 1u);
}

TEST(PictureCache, EverNewPluginPicturesDoNotGrowItWithoutEnd) {
    PictureCache cache;
    const QByteArray gif = ResourcePictureBytes(47);
    for (int n = 0; n < 1000; ++n) {
        // Bytes after the GIF's end make each a picture of its own.
        const QPixmap& pixmap = cache.Get(RunTimePicture(gif + QByteArray::number(n)));
        EXPECT_FALSE(pixmap.isNull());
        EXPECT_LE(cache.RunTimePictures(), PictureCache::kMaxRunTimePictures);
    }
}

// Pictures nothing draws any more are let go once a megabyte was decoded;
// what a widget still draws stays, and what shows again decodes again.
// Large pictures nothing draws any more are let go once a megabyte was
// decoded; what a widget still draws stays, small pictures stay, and what
// shows again decodes again.
TEST(PictureCache, TrimKeepsWhatIsDrawnAndSmallPicturesAndLetsTheRestGo) {
    PictureCache cache;
    cache.Get(ResourcePicture(47));  // small: stays
    ScaledPicture drawn;
    drawn.Set(cache.Get(BitmapPicture("bottom-bar")), QSize(512, 58), 1.0);
    cache.Get(BitmapPicture("top-bar"));
    cache.Trim();  // under a megabyte decoded: all kept
    EXPECT_EQ(cache.Pictures(), 3u);

    const QPixmap& table = cache.Get(BitmapPicture("table"));  // 3 MB
    ASSERT_FALSE(table.isNull());
    const qint64 tableKey = table.cacheKey();
    ScaledPicture tableDrawn;
    tableDrawn.Set(table, table.size(), 1.0);  // drawn at its own size: held as it is
    cache.Trim();
    // The table is drawn, the bottom bar only scaled: the bar and the top bar go.
    EXPECT_EQ(cache.Pictures(), 2u);
    EXPECT_EQ(cache.Get(BitmapPicture("table")).cacheKey(), tableKey);
    const std::size_t decodes = cache.Decodes();
    EXPECT_FALSE(cache.Get(BitmapPicture("top-bar")).isNull());
    EXPECT_EQ(cache.Decodes(), decodes + 1);

    tableDrawn.Clear();
    cache.Get(BitmapPicture("table-green"));
    cache.Trim();
    EXPECT_EQ(cache.Pictures(), 1u);
    cache.Get(ResourcePicture(47));
    EXPECT_EQ(cache.Decodes(), decodes + 2);
}

}  // namespace
}  // namespace vantry::qt

int main(int argc, char** argv) {
    // Pixmaps need a GUI application, but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
