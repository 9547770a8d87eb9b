#include "platform/db/Cleanup.h"

#include "platform/db/Dataset.h"

#include <QDebug>

namespace platform::db {

void cleanUp(const char *what, const std::function<void()> &work) noexcept
{
    try {
        work();
    } catch (const Abort &) {
        // A record rule declined silently: nothing to report.
    } catch (const DbError &e) {
        qWarning().noquote() << QStringLiteral("Cleanup of %1 failed: %2").arg(QLatin1String(what), e.text());
    } catch (const std::exception &e) {
        qWarning().noquote() << QStringLiteral("Cleanup of %1 failed: %2")
                                    .arg(QLatin1String(what), QString::fromUtf8(e.what()));
    } catch (...) {
        qWarning().noquote() << QStringLiteral("Cleanup of %1 failed").arg(QLatin1String(what));
    }
}

void liftFilter(Dataset &dataset) noexcept
{
    const QString name = dataset.displayName();
    const QByteArray what = QStringLiteral("the filter of %1").arg(name).toUtf8();
    // Switched off first: emptying the filter then touches no record, whatever the first step met.
    cleanUp(what.constData(), [&dataset] { dataset.setFiltered(false); });
    cleanUp(what.constData(), [&dataset] { dataset.setFilter({}); });
}

} // namespace platform::db
