#pragma once
// The texts a document's commands show. "{name}" stands for the document's name, "{no}" for its
// number. The defaults are those of the purchase receipt; each document overrides the ones that
// differ, as data.

#include <QString>

namespace documents {

struct DocumentMessages {
    QString modifyRefused = QStringLiteral("单据经审核或记帐，不能修改！");
    QString deleteRefused = QStringLiteral("单据已审核或记帐，不能删除！");
    QString deleteQuestion = QStringLiteral("是否删除{name}{no}？");
    QString auditAlready = QStringLiteral("该单据已经审核！");
    QString auditQuestion = QStringLiteral("是否审核{name}{no}？");
    QString audited = QStringLiteral("{name}{no}审核成功！");
    QString batchAuditQuestion = QStringLiteral("是否确定批量审核？");
    QString batchAudited = QStringLiteral("批量审核成功！");
    QString cancelAuditPosted = QStringLiteral("该单据已记帐，不能取消审核！");
    QString cancelAuditFree = QStringLiteral("该单据未审核，不能取消！");
    QString cancelAuditStockSettled = QStringLiteral("对应的库存单据已记帐或冲销，不能取消审核！");
    QString cancelAuditQuestion = QStringLiteral("是否取消审核{name}{no}？");
    QString auditCancelled = QStringLiteral("{name}{no}取消审核成功！");
    QString postFree = QStringLiteral("{name}{no}未审核，不能记帐！");
    QString postAlready = QStringLiteral("{name}{no}已经记帐！");
    QString postQuestion = QStringLiteral("是否记帐{name}{no}？"); // empty: post without asking
    QString posted = QStringLiteral("{name}{no}记帐成功！");
    QString batchPostQuestion = QStringLiteral("是否确定批量记帐？");
    QString batchPosted = QStringLiteral("批量记帐成功！");
    QString unpostFree = QStringLiteral("{name}{no}未记帐，不能反记帐！");
    QString unpostQuestion = QStringLiteral("是否反记帐{name}{no}？"); // empty: unpost without asking
    QString unposted = QStringLiteral("{name}{no}反记帐成功！");
    QString reverseUsed = QStringLiteral("该单据已冲销！");
    QString reverseQuestion = QStringLiteral("是否冲销{name}{no}？");
    QString reverseFree = QStringLiteral("该单据未审核，不能冲销！");
    QString reversed = QStringLiteral("{name}{no}冲销成功！");
    QString incomplete = QStringLiteral("数据资料不完整！");
    QString closeQuestion = QStringLiteral("数据已修改,是否保存？");
    QString printFailed = QStringLiteral("打印失败！"); // no printer installed, or the file cannot be written
    // A document deleted by another workstation while it was being changed here.
    QString vanished = QStringLiteral("{name}{no}已被删除（可能是在其他工作站上），修改未能保存；输入的内容仍保留在屏幕上。");

    // TEMPLATE with the document's NAME and number NO put in.
    static QString format(QString messageTemplate, const QString &name, const QString &no)
    {
        messageTemplate.replace(QLatin1String("{name}"), name);
        messageTemplate.replace(QLatin1String("{no}"), no);
        return messageTemplate;
    }
};

} // namespace documents
