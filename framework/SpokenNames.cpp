// Marking nodes with their spoken names.
#include "framework/SpokenNames.h"

#include "engine/nodes/Node.h"
#include "engine/nodes/Semantics.h"

// Describes a node as a button or a dialog by filling a new Semantics record and handing it to
// setSemantics. Picture buttons first turn their picture path into a name through the table, then
// take the plain button route.
void SpokenNames::markButton(engine::Node* node, const std::string& name, bool disabled) {
    if (node == nullptr) return;
    engine::Semantics meaning;
    meaning.role = engine::SemanticRole::Button;
    meaning.name = name;
    meaning.disabled = disabled;
    node->setSemantics(meaning);
}

void SpokenNames::markDialog(engine::Node* node, const std::string& name, std::function<void()> refresh) {
    if (node == nullptr) return;
    engine::Semantics meaning;
    meaning.role = engine::SemanticRole::Dialog;
    meaning.name = name;
    meaning.refresh = std::move(refresh);
    node->setSemantics(meaning);
}

void SpokenNames::markPictureButton(engine::Node* node, const std::string& picture, bool disabled) {
    // Testing for null here too spares the table lookup.
    if (node != nullptr) markButton(node, name(picture), disabled);
}
