#include "app/GameManager.h"

GameManager* GameManager::Instance = nullptr;

GameManager::GameManager() { Instance = this; }

GameManager::~GameManager() {
    if (Instance == this) {
        Instance = nullptr;
    }
}
