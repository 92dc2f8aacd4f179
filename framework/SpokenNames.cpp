// A spoken name by key.
#include "framework/SpokenNames.h"

#include "engine/nodes/Node.h"
#include "engine/nodes/Semantics.h"

std::string SpokenNames::name(const std::string& key) {
    std::string text = getStringForKey(key);
    return text.empty() ? key : text;
}

void SpokenNames::markButton(engine::Node* node, const std::string& name, bool disabled) {
    if (node == nullptr) return;
    engine::Semantics meaning;
    meaning.role = engine::SemanticRole::Button;
    meaning.name = name;
    meaning.disabled = disabled;
    node->setSemantics(meaning);
}

void SpokenNames::markDialog(engine::Node* node, const std::string& name) {
    if (node == nullptr) return;
    engine::Semantics meaning;
    meaning.role = engine::SemanticRole::Dialog;
    meaning.name = name;
    node->setSemantics(meaning);
}
