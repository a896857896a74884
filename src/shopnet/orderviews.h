#pragma once
// What the phones show of the orders, as JSON, worked out by the same code as the order board
// (status text and colour, times) and the delivery note (amount to collect, change to bring).
#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

class RecordStore;
struct SettingTables;
struct SalesRecord;

// A short fingerprint of the stored bytes of an order. A phone sends back the stamp of the order
// it saw; a different stamp means the order was changed meanwhile.
QString SaleStamp(const SalesRecord &sale);

// One order as the phones show it (the stored order at `salePos`, its customer read from file).
QJsonObject OrderJson(RecordStore &records, const SettingTables &settings, const SalesRecord &sale, int salePos);

// The delivery staff's list: orders in progress that are `staff`'s own or not yet taken by anyone
// (received, not departed), oldest first.
QJsonArray DeliveryList(RecordStore &records, const SettingTables &settings, const QString &staff, const QDate &today);

// The kitchen's list: orders received and not yet departed, oldest first.
QJsonArray KitchenList(RecordStore &records, const SettingTables &settings, const QDate &today);
