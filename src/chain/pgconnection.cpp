/*
 * Wraps libpq. PgConnection opens a connection and runs parameterized statements, plain scripts
 * and COPY IN, keeping the last error text for error(). PgResult owns a result and frees it with
 * PQclear. The cancel object is made at open and kept behind a mutex that cancel() also takes;
 * while the cancelled flag is set, open, exec, execScript and copyIn fail with "cancelled" before
 * reaching the server. CopyText escapes text for COPY's text format, and CopyBinaryRows builds
 * COPY's binary format in memory: the header, then per row beginRow followed by that many field
 * calls, then finish once.
 */
#include "chain/pgconnection.h"

#include <libpq-fe.h>

#include <cstring>

PgResult::PgResult(pg_result *result) : m_result(result, PQclear)
{
    // A null result counts as a fatal error.
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    // COPY_IN counts as success so that copyIn's starting COPY statement, which leaves the server
    // waiting for data, reads as ok.
    m_ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_COPY_IN;
    if (!m_ok)
        m_error = result ? QString::fromUtf8(PQresultErrorMessage(result)).trimmed() : QStringLiteral("no result");
}

int PgResult::rows() const
{
    return m_result ? PQntuples(m_result.get()) : 0;
}

QString PgResult::value(int row, int column) const
{
    return m_result ? QString::fromUtf8(PQgetvalue(m_result.get(), row, column)) : QString();
}

bool PgResult::isNull(int row, int column) const
{
    // Without a result every cell reads as null.
    return !m_result || PQgetisnull(m_result.get(), row, column);
}

PgConnection::~PgConnection()
{
    {
        // Freed under the lock so that a cancel() running at the same time never uses a freed
        // cancel object.
        const std::lock_guard<std::mutex> hold(m_cancelLock);
        if (m_cancel)
            PQfreeCancel(m_cancel);
        m_cancel = nullptr;
    }
    if (m_conn)
        PQfinish(m_conn);
}

bool PgConnection::open(const QString &conninfo)
{
    {
        const std::lock_guard<std::mutex> hold(m_cancelLock);
        if (m_cancel)
            PQfreeCancel(m_cancel);
        m_cancel = nullptr;
    }
    if (m_conn)
        PQfinish(m_conn);
    m_conninfo = conninfo;
    m_conn = PQconnectdb(conninfo.toUtf8().constData());
    if (PQstatus(m_conn) != CONNECTION_OK) {
        m_error = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
        return false;
    }
    {
        const std::lock_guard<std::mutex> hold(m_cancelLock);
        m_cancel = PQgetCancel(m_conn);
    }
    // A cancel() that came while connecting is caught here, once the cancel object exists.
    if (refuseCancelled())
        return false;
    // Texts travel as UTF-8 whatever the server's or the client's locale.
    PQsetClientEncoding(m_conn, "UTF8");
    return exec(QStringLiteral("SET client_min_messages = warning")).ok();
}

bool PgConnection::isOpen() const
{
    return m_conn && PQstatus(m_conn) == CONNECTION_OK;
}

QString PgConnection::error() const
{
    return m_error;
}

void PgConnection::cancel()
{
    // The flag is set before taking the lock so that statements not yet started refuse; PQcancel
    // only interrupts one the server is already running.
    m_cancelled = true;
    const std::lock_guard<std::mutex> hold(m_cancelLock);
    char why[256];
    if (m_cancel)
        PQcancel(m_cancel, why, int(sizeof why));
}

bool PgConnection::refuseCancelled()
{
    if (!m_cancelled)
        return false;
    m_error = QStringLiteral("cancelled");
    return true;
}

PgResult PgConnection::exec(const QString &sql, const std::vector<QByteArray> &params)
{
    if (refuseCancelled())
        return PgResult();
    std::vector<const char *> values;
    values.reserve(params.size());
    for (const QByteArray &p : params)
        values.push_back(p.isNull() ? nullptr : p.constData());
    PgResult result(PQexecParams(m_conn, sql.toUtf8().constData(), int(values.size()), nullptr, values.data(), nullptr,
                                 nullptr, 0));
    if (!result.ok())
        m_error = result.error();
    return result;
}

bool PgConnection::execScript(const QString &sql)
{
    if (refuseCancelled())
        return false;
    PgResult result(PQexec(m_conn, sql.toUtf8().constData()));
    if (!result.ok())
        m_error = result.error();
    return result.ok();
}

bool PgConnection::copyIn(const QString &copySql, const QByteArray &rows)
{
    if (refuseCancelled())
        return false;
    PgResult start(PQexec(m_conn, copySql.toUtf8().constData()));
    if (!start.ok()) {
        m_error = start.error();
        return false;
    }
    // All rows go in one block; on a failed send, PQputCopyEnd carries an error message so the
    // server aborts the COPY rather than committing part of it.
    bool ok = PQputCopyData(m_conn, rows.constData(), int(rows.size())) == 1;
    ok = PQputCopyEnd(m_conn, ok ? nullptr : "send failed") == 1 && ok;
    PgResult end(PQgetResult(m_conn));
    // Drain whatever else the server sent, so the connection is ready for the next statement.
    while (pg_result *more = PQgetResult(m_conn))
        PQclear(more);
    if (!end.ok() || !ok) {
        // When the server's result is ok but sending failed, the reason is on the connection.
        m_error = end.ok() ? QString::fromUtf8(PQerrorMessage(m_conn)).trimmed() : end.error();
        return false;
    }
    return true;
}

QByteArray CopyText(const QByteArray &utf8)
{
    QByteArray out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\0':
            // Example: the bytes a, tab, b become a, backslash, t, b.
            break; // text columns cannot hold NUL
        default:
            out += c;
        }
    }
    return out;
}

// ---- CopyBinaryRows

CopyBinaryRows::CopyBinaryRows()
{
    // The signature, then no flags and no header extension.
    m_out.append("PGCOPY\n\377\r\n\0", 11);
    // The 32-bit flags field, then the 32-bit header extension length.
    bigEndian(0, 4);
    bigEndian(0, 4);
}

// Example: bigEndian(0x0102, 4) appends 00 00 01 02.
void CopyBinaryRows::bigEndian(quint64 v, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        m_out.append(char((v >> (8 * i)) & 0xff));
}

void CopyBinaryRows::field(const char *data, int length)
{
    // Each field is a 4-byte length, then its bytes.
    bigEndian(quint32(length), 4);
    m_out.append(data, length);
}

void CopyBinaryRows::beginRow(int fields)
{
    // The field count as 16 bits; exactly that many field calls must follow.
    bigEndian(quint16(fields), 2);
    ++m_rows;
}

void CopyBinaryRows::text(const QByteArray &utf8)
{
    field(utf8.constData(), int(utf8.size()));
}

void CopyBinaryRows::int16(qint16 v)
{
    bigEndian(2, 4);
    bigEndian(quint16(v), 2);
}

void CopyBinaryRows::int32(qint32 v)
{
    bigEndian(4, 4);
    bigEndian(quint32(v), 4);
}

void CopyBinaryRows::int64(qint64 v)
{
    bigEndian(8, 4);
    bigEndian(quint64(v), 8);
}

void CopyBinaryRows::float8(double v)
{
    quint64 bits = 0;
    // The double's bit pattern is written as a big-endian 8-byte field, as binary COPY reads
    // float8.
    std::memcpy(&bits, &v, sizeof bits);
    int64(qint64(bits));
}

void CopyBinaryRows::boolean(bool v)
{
    bigEndian(1, 4);
    m_out.append(char(v ? 1 : 0));
}

void CopyBinaryRows::bytes(const char *data, int length)
{
    field(data, length);
}

const QByteArray &CopyBinaryRows::finish()
{
    // The trailer is a field count of -1; each call appends another one.
    bigEndian(0xffff, 2);
    return m_out;
}
