/*
 * Declares one typed constant per preference, each bound to its PrefKey and so to that key's row
 * in kPrefTable, which holds the section, key, default text and reading rule. The value type
 * follows the row's type: Flag as bool, Integer as qint64, OptionalInteger as std::optional<int>,
 * Decimal as double, Text as QString, and each Choice as an enum or int.
 */
#pragma once
// The preferences as the windows use them, each typed by its row of the preference table.
#include "store/progressmode.h"
#include "store/settingvalue.h"
#include "store/sortkind.h"

namespace Prefs
{
// Its default is the empty text, which an OptionalInteger reads as no value: the board keeps the
// list's own order.
inline constexpr SettingValue<std::optional<int>> BoardSortColumn{PrefKey::BoardSortColumn};
// A two-option Choice with default "0" (ascending); any text that is not an option's index reads
// as that default.
inline constexpr SettingValue<SortOrder> BoardSortOrder{PrefKey::BoardSortOrder};
// Three options, 0 to 2, kept as a plain int instead of an enum.
inline constexpr SettingValue<int> MenuSearchMode{PrefKey::MenuSearchMode};
inline constexpr SettingValue<qint64> DeliveryFee{PrefKey::DeliveryFee};
inline constexpr SettingValue<bool> QuickAddMenu{PrefKey::QuickAddMenu};
inline constexpr SettingValue<bool> PrintOnConfirm{PrefKey::PrintOnConfirm};
inline constexpr SettingValue<bool> PrintWithoutDialog{PrefKey::PrintWithoutDialog};
inline constexpr SettingValue<bool> LandscapeNote{PrefKey::LandscapeNote};
// The enum is written ::ProgressMode because inside Prefs the name ProgressMode is this constant.
inline constexpr SettingValue<::ProgressMode> ProgressMode{PrefKey::ProgressMode};
inline constexpr SettingValue<QString> OrderStaff{PrefKey::OrderStaff};
inline constexpr SettingValue<QString> DepartureStaff{PrefKey::DepartureStaff};
inline constexpr SettingValue<QString> CollectionStaff{PrefKey::CollectionStaff};
// The band bounds are Text rows whose default is "0", not parsed times.
inline constexpr SettingValue<QString> BandStart1{PrefKey::BandStart1};
inline constexpr SettingValue<QString> BandStart2{PrefKey::BandStart2};
inline constexpr SettingValue<QString> BandStart3{PrefKey::BandStart3};
inline constexpr SettingValue<QString> BandEnd1{PrefKey::BandEnd1};
inline constexpr SettingValue<QString> BandEnd2{PrefKey::BandEnd2};
inline constexpr SettingValue<QString> BandEnd3{PrefKey::BandEnd3};
// Label sheet sizes in millimetres, defaults 23.5, 7, 64 and 33.9; LabelRows below is a whole
// count, default 7.
inline constexpr SettingValue<double> LabelTop{PrefKey::LabelTop};
inline constexpr SettingValue<double> LabelLeft{PrefKey::LabelLeft};
inline constexpr SettingValue<double> LabelWidth{PrefKey::LabelWidth};
inline constexpr SettingValue<double> LabelHeight{PrefKey::LabelHeight};
inline constexpr SettingValue<qint64> LabelRows{PrefKey::LabelRows};
inline constexpr SettingValue<bool> FirstStartDone{PrefKey::FirstStartDone};
inline constexpr SettingValue<bool> MainMaximized{PrefKey::MainMaximized};
// Empty default text, so until a value is stored there is no remembered area.
inline constexpr SettingValue<std::optional<int>> MainLeft{PrefKey::MainLeft};
inline constexpr SettingValue<std::optional<int>> MainTop{PrefKey::MainTop};
inline constexpr SettingValue<std::optional<int>> MainWidth{PrefKey::MainWidth};
inline constexpr SettingValue<std::optional<int>> MainHeight{PrefKey::MainHeight};
inline constexpr SettingValue<QString> CtiCom1{PrefKey::CtiCom1};
inline constexpr SettingValue<QString> CtiCom2{PrefKey::CtiCom2};
inline constexpr SettingValue<QString> CtiCom3{PrefKey::CtiCom3};
inline constexpr SettingValue<QString> FtpHost{PrefKey::FtpHost};
inline constexpr SettingValue<qint64> FtpPort{PrefKey::FtpPort};
inline constexpr SettingValue<QString> FtpUser{PrefKey::FtpUser};
inline constexpr SettingValue<QString> FtpCertificate{PrefKey::FtpCertificate};
inline constexpr SettingValue<QString> FtpTlsServers{PrefKey::FtpTlsServers};
// CtiCom4 stands apart from COM1..COM3 here but binds by its key; its table row follows COM3,
// since the table must keep key order.
inline constexpr SettingValue<QString> CtiCom4{PrefKey::CtiCom4};
inline constexpr SettingValue<bool> ShopNetOn{PrefKey::ShopNetOn};
inline constexpr SettingValue<qint64> ShopNetPort{PrefKey::ShopNetPort};
inline constexpr SettingValue<QString> ChainHost{PrefKey::ChainHost};
inline constexpr SettingValue<qint64> ChainPort{PrefKey::ChainPort};
inline constexpr SettingValue<QString> ChainDatabase{PrefKey::ChainDatabase};
inline constexpr SettingValue<QString> ChainShop{PrefKey::ChainShop};
inline constexpr SettingValue<QString> ChainUser{PrefKey::ChainUser};
// A Flag with default "1": certificate checking is on until it is turned off.
inline constexpr SettingValue<bool> ChainTls{PrefKey::ChainTls};
inline constexpr SettingValue<QString> ChainCaFile{PrefKey::ChainCaFile};
// Minutes between automatic sends, default 5.
inline constexpr SettingValue<qint64> ChainInterval{PrefKey::ChainInterval};
// Empty until a send first reaches the server.
inline constexpr SettingValue<QString> ChainLastSent{PrefKey::ChainLastSent};
} // namespace Prefs
