/*
 * Checks what is reported about an object's class: property names selected by prefix or suffix,
 * and a description of its properties, methods and dynamic properties. Small classes serve as test
 * data, and both queries are expected to stop at the object's own class.
 */
#include "Common/ClassMembers.h"

#include <QObject>
#include <QStringList>

#include <gtest/gtest.h>

using namespace KPExtras;

namespace {

class Named : public QObject {
    Q_OBJECT
    Q_PROPERTY(int fooA MEMBER fooA_)
    Q_PROPERTY(int fooB MEMBER fooB_)
    Q_PROPERTY(int barFoo MEMBER barFoo_)
public:
    Q_INVOKABLE void take(const QString&, int) {}
signals:
    void changed();

private:
    int fooA_ = 0, fooB_ = 0, barFoo_ = 0;
};

// Inherits fooA and fooB, so a search for foo that returns fooC alone shows that inherited
// properties are left out.
class MoreNamed : public Named {
    Q_OBJECT
    Q_PROPERTY(int fooC MEMBER fooC_)
    int fooC_ = 0;
};

class Bare : public QObject {
    Q_OBJECT
};

using Names = std::optional<QSet<QString>>;

TEST(PropertiesWithPrefix, UnitesTheOwnPropertiesThatBeginOrEndSo)
{
    const Named named;
    const MoreNamed more;
    struct Case { const char* what; const QObject* object; QString prefix, suffix; Names names; };
    // Prefix and suffix matches are united, and an empty affix matches nothing rather than
    // everything. An empty set means that properties exist but none match; nullopt means that the
    // class declares none.
    const Case cases[] = {
        {"prefix", &named, QStringLiteral("foo"), QString(), QSet<QString>{"fooA", "fooB"}},
        {"suffix", &named, QString(), QStringLiteral("Foo"), QSet<QString>{"barFoo"}},
        {"both, a name matching both held once", &named, QStringLiteral("foo"), QStringLiteral("A"),
         QSet<QString>{"fooA", "fooB"}},
        {"both empty", &named, QStringLiteral(""), QString(), QSet<QString>{}},
        {"case-sensitive", &named, QStringLiteral("Foo"), QStringLiteral("foo"), QSet<QString>{}},
        {"own class only", &more, QStringLiteral("foo"), QString(), QSet<QString>{"fooC"}},
        {"no properties", nullptr, QStringLiteral("foo"), QString(), std::nullopt},
    };
    const Bare bare;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(propertiesWithPrefix(c.object ? *c.object : bare, c.prefix, c.suffix), c.names);
    }
}

TEST(ClassIntrospection, ListsTheOwnClassesPropertiesMethodsAndTheObjectsDynamicProperties)
{
    Named named;
    // The class doesn't declare note, so Qt adds it to this one object as a dynamic property,
    // reported under ivars.
    named.setProperty("note", 1);
    const QVariantMap description = classIntrospection(named);
    EXPECT_EQ(description.keys(), (QStringList{"ivars", "methods", "properties"}));
    EXPECT_EQ(description.value("ivars").toStringList(), QStringList{"note"});
    EXPECT_EQ(description.value("properties").toStringList(), (QStringList{"fooA", "fooB", "barFoo"}));
    // moc registers signals ahead of other methods, and Qt normalizes const QString& to QString.
    EXPECT_EQ(description.value("methods").toStringList(), (QStringList{"changed()", "take(QString,int)"}));

    const QVariantMap bare = classIntrospection(Bare());
    EXPECT_TRUE(bare.value("properties").toStringList().isEmpty());
    EXPECT_TRUE(bare.value("methods").toStringList().isEmpty());
}

} // namespace

#include "test_class_members.moc"
