#pragma once
// One connection to the head office's PostgreSQL server through libpq: statements with text
// parameters, results as text, and the server's own words when something fails.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

struct pg_conn;
struct pg_result;
struct pg_cancel;

class PgResult
{
  public:
    PgResult() = default;
    explicit PgResult(pg_result *result);
    bool ok() const { return m_ok; }
    QString error() const { return m_error; }
    int rows() const;
    QString value(int row, int column) const;
    bool isNull(int row, int column) const;

  private:
    std::shared_ptr<pg_result> m_result;
    bool m_ok = false;
    QString m_error;
};

class PgConnection
{
  public:
    PgConnection() = default;
    ~PgConnection();
    PgConnection(const PgConnection &) = delete;
    PgConnection &operator=(const PgConnection &) = delete;

    // `conninfo` is a libpq connection string or URL ("postgresql://user@host/db?sslmode=...").
    bool open(const QString &conninfo);
    bool isOpen() const;
    // What open() was given, for a second connection to the same server.
    QString conninfo() const { return m_conninfo; }
    QString error() const; // the last failure, as the server or libpq put it
    // A NUL-free text parameter each; a null QByteArray sends SQL NULL.
    PgResult exec(const QString &sql, const std::vector<QByteArray> &params = {});
    // Runs several statements separated by semicolons (the schema scripts).
    bool execScript(const QString &sql);
    // COPY ... FROM STDIN: `rows` in COPY's text format, sent in one stream.
    bool copyIn(const QString &copySql, const QByteArray &rows);
    // From any thread: the statement running now is cancelled on the server, and every later one
    // fails at once ("cancelled"), so whoever runs a long job on this connection stops soon.
    void cancel();
    bool cancelled() const { return m_cancelled; }

  private:
    bool refuseCancelled();

    pg_conn *m_conn = nullptr;
    QString m_conninfo;
    QString m_error;
    std::atomic<bool> m_cancelled{false};
    std::mutex m_cancelLock; // guards m_cancel against a cancel() while the connection opens or closes
    pg_cancel *m_cancel = nullptr;
};

// A text value for COPY's text format: backslash, tab, newline and carriage return escaped.
QByteArray CopyText(const QByteArray &utf8);

// Rows in COPY's binary format, for `COPY ... FROM STDIN (FORMAT binary)`: each value in the
// server's own binary form, so the server neither parses numbers nor decodes hex. The calls of
// a row must give exactly the types of the table's columns, in their order.
class CopyBinaryRows
{
  public:
    CopyBinaryRows();
    void beginRow(int fields);
    void text(const QByteArray &utf8); // NUL-free UTF-8
    void int16(qint16 v);
    void int32(qint32 v);
    void int64(qint64 v);
    void float8(double v);
    void boolean(bool v);
    void bytes(const char *data, int length);
    // The stream with its end marker.
    const QByteArray &finish();
    qsizetype rows() const { return m_rows; }

  private:
    void field(const char *data, int length);
    void bigEndian(quint64 v, int bytes);

    QByteArray m_out;
    qsizetype m_rows = 0;
};
