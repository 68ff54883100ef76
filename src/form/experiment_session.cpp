#include "form/experiment_session.h"

#include "experiment/experiment.h"

namespace teplo {
namespace {

void Append(std::vector<EntryMessage>& to, ValidationResult&& result)
{
    for (EntryMessage& message : result.messages)
        to.push_back(std::move(message));
}

// The two kind reactions, left then right, as far as they touch the model.
void KindReactions(std::vector<EntryMessage>& messages, EntryBoxes& boxes, TExperiment& experiment)
{
    Append(messages, ValidateEntries(boxes, experiment, Sender::KindList(End::Left)));
    Append(messages, ValidateEntries(boxes, experiment, Sender::KindList(End::Right)));
}

}  // namespace

std::vector<EntryMessage> NewExperimentEntries(EntryBoxes& boxes, TExperiment& experiment)
{
    std::vector<EntryMessage> messages;
    InitEntries(boxes, experiment);
    boxes.SetKind(End::Left, 0);
    boxes.SetKind(End::Right, 0);
    KindReactions(messages, boxes, experiment);
    boxes.SetDeltaTMode(true);
    Append(messages, ValidateEntries(boxes, experiment, Sender::Other()));
    KindReactions(messages, boxes, experiment);
    Append(messages, ValidateEntries(boxes, experiment, Sender::None()));
    return messages;
}

std::vector<EntryMessage> OpenExperimentEntries(const IniDocument& file, EntryBoxes& boxes, TExperiment& experiment,
                                                ParamTable& params, std::vector<UnreadValue>* unread,
                                                const std::function<void()>& typed)
{
    std::vector<EntryMessage> messages = NewExperimentEntries(boxes, experiment);
    ReadExperiment(file, boxes, params, unread);
    if (typed)
        typed();
    KindReactions(messages, boxes, experiment);
    Append(messages, ValidateEntries(boxes, experiment, Sender::None()));
    return messages;
}

SavedModel ModelToSave(const TExperiment& experiment)
{
    return {experiment.aa(),
            experiment.b(),
            experiment.L(),
            experiment.dt(),
            experiment.T(),
            experiment.n(),
            experiment.m(),
            experiment.Slot(SlotId::f).text(),
            experiment.Slot(SlotId::fi).text(),
            experiment.Slot(SlotId::mu).text(),
            experiment.Slot(SlotId::nu).text(),
            experiment.Slot(SlotId::U).text(),
            experiment.sigma()};
}

}  // namespace teplo
