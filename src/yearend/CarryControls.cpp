#include "yearend/CarryControls.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QProgressBar>
#include <QRadioButton>
#include <QVBoxLayout>

namespace yearend {

RateBy RateOptions::Chosen() const
{
    for (std::size_t i = 0; i < OptVal.size(); ++i)
        if (OptVal[i]->isChecked())
            return RateBy(int(i));
    return RateBy::LastPurchase;
}

RateOptions MakeRateOptions(QWidget* parent)
{
    static const char* const captions[] = {"Last Purchase Rate", "Last Sales Rate", "As Per Master Purchase Rate",
                                           "As Per Master Sales Rate", "Last Revised Purchase Rate"};
    RateOptions r;
    r.FrVal = new QGroupBox(QStringLiteral("Get Rate by"), parent);
    r.FrVal->setObjectName(QStringLiteral("FrVal"));
    auto* layout = new QVBoxLayout(r.FrVal);
    for (std::size_t i = 0; i < r.OptVal.size(); ++i) {
        r.OptVal[i] = new QRadioButton(QString::fromLatin1(captions[i]), r.FrVal);
        r.OptVal[i]->setObjectName(QStringLiteral("OptVal(%1)").arg(i));
        layout->addWidget(r.OptVal[i]);
    }
    r.OptVal[0]->setChecked(true);
    return r;
}

Progress BarProgress(QProgressBar* bar)
{
    return [bar](int value, int maximum) {
        bar->setMaximum(std::max(maximum, 1));
        bar->setValue(std::min(value, std::max(maximum, 1)));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

bool StepDone(QWidget* window, const lib::Result<>& result)
{
    if (result.ok())
        return true;
    lib::ShowRefusal(window, result.refusal());
    return false;
}

} // namespace yearend
