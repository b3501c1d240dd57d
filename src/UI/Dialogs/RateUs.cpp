/*
 * Handles the prompt's two buttons: Yes stores the rated flag before opening the store page, and
 * both end by deactivating the prompt's object.
 */
#include "UI/Dialogs/RateUs.h"

#include "Engine/Core/GameObject.h"
#include "Kit/Database/DatabaseManager.h"
#include "Platform/Store/StorePage.h"

namespace Gulpa {

void RateUs::OnYesClick() {
    ZarnKit::Database::DatabaseManager::SetInt(HAS_RATED_BEFORE_KEY, 1);
    Platform::StorePage::OpenOwnPage();
    GetGameObject().SetActive(false);
}

void RateUs::OnCrossClick() {
    GetGameObject().SetActive(false);
}

}  // namespace Gulpa
