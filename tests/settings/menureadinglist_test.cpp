// Readings of whole menus: dish names gathered from the menus of real delivery shops, read
// through the program's reader and compared with the readings the shops file.
#include <gtest/gtest.h>

#include "settings/menureading.h"

#include <QFile>
#include <QStringList>

#include <vector>

namespace
{

struct Dish {
    QString name;
    QString reading;
};

std::vector<Dish> LoadDishes(const char *file)
{
    std::vector<Dish> dishes;
    QFile f(QStringLiteral(SORANOWA_TEST_DATA_DIR "/") + QLatin1String(file));
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << file;
        return dishes;
    }
    for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype comma = line.indexOf(u',');
        if (comma <= 0) {
            ADD_FAILURE() << "no reading on the line " << line.toStdString();
            continue;
        }
        dishes.push_back({line.left(comma), line.mid(comma + 1)});
    }
    return dishes;
}

// Reads every dish, prints each one read wrong, and returns the share read right.
double ShareReadRight(const std::vector<Dish> &dishes)
{
    MenuReader reader({QStringLiteral(SORANOWA_MECAB_DICDIR), QStringLiteral(SORANOWA_MENUWORDS_DIC)});
    int right = 0;
    for (const Dish &dish : dishes) {
        const MenuReadingResult got = reader.read(dish.name);
        if (got.kana == dish.reading)
            ++right;
        else
            std::printf("  %s: %s, expected %s%s\n", qPrintable(dish.name), qPrintable(got.kana),
                        qPrintable(dish.reading), got.needsLook ? " (marked for a look)" : "");
    }
    std::printf("%d of %zu read right\n", right, dishes.size());
    return dishes.empty() ? 0.0 : double(right) / double(dishes.size());
}

} // namespace

TEST(MenuReadingList, RealMenusReadRight)
{
    const std::vector<Dish> dishes = LoadDishes("menu-readings.csv");
    ASSERT_GE(dishes.size(), 300u);
    EXPECT_GE(ShareReadRight(dishes), 0.98);
}

TEST(MenuReadingList, NewCombinationsOfKnownWordsReadRight)
{
    const std::vector<Dish> dishes = LoadDishes("menu-readings-heldout.csv");
    ASSERT_GE(dishes.size(), 25u);
    EXPECT_GE(ShareReadRight(dishes), 0.9);
}
