// The sample web lobby. The app talks to it by calling the page functions below; the page answers
// through the bridge function the app gives it (LudoBridge.postMessage) with {type, message} texts.
'use strict';

var LudoLobby = (function () {
  var memory = {};
  var calls = [];
  var config = { restHost: location.origin };
  var configReady = null;

  function record(name, args) {
    calls.push({ name: name, args: Array.prototype.slice.call(args) });
  }

  function post(type, message) {
    var text = JSON.stringify({ type: type, message: message === undefined ? '' : String(message) });
    if (window.LudoBridge) {
      window.LudoBridge.postMessage(text);
    } else {
      console.log('bridge (no app):', type);
    }
  }

  function save(key, value) {
    memory[key] = value;
    try { localStorage.setItem(key, value); } catch (e) { /* storage may be off */ }
  }

  function load(key) {
    if (Object.prototype.hasOwnProperty.call(memory, key)) { return memory[key]; }
    try { return localStorage.getItem(key); } catch (e) { return null; }
  }

  function forget(key) {
    delete memory[key];
    try { localStorage.removeItem(key); } catch (e) { /* nothing stored */ }
  }

  function parse(text) {
    if (!text) { return null; }
    try { return JSON.parse(text); } catch (e) { return null; }
  }

  function user() {
    var details = parse(load('userDetails'));
    return details && details.playerId ? details : null;
  }

  function token() {
    var auth = parse(load('authToken'));
    return auth && auth.accessToken ? auth.accessToken : '';
  }

  function displayName() {
    var details = user();
    return (details && (details.userName || details.nickName)) || load('devName') || '';
  }

  function walletKey() {
    var details = user();
    return 'wallet:' + ((details && details.playerId) || load('devName') || 'guest');
  }

  // The sample keeps a demo wallet of its own in the page's storage: the reference server has no
  // wallet, and the point here is to show the flows around it.
  function wallet() {
    var stored = parse(load(walletKey()));
    if (!stored) { stored = { balance: 500, history: [{ what: 'Welcome bonus', amount: 500 }] }; }
    return stored;
  }

  function saveWallet(next) { save(walletKey(), JSON.stringify(next)); }

  function money(amount) {
    return '\u20B9' + Number(amount || 0).toFixed(2);
  }

  function page() { return document.body.getAttribute('data-page'); }

  function go(name) {
    if (location.pathname.split('/').pop() !== name) { location.href = name; }
  }

  function toast(text) {
    var node = document.getElementById('toast');
    if (!node) { return; }
    node.textContent = text;
    node.classList.add('show');
    clearTimeout(toast.timer);
    toast.timer = setTimeout(function () { node.classList.remove('show'); }, 2200);
  }

  function loadConfig() {
    if (!configReady) {
      configReady = fetch('config.json', { cache: 'no-store' })
        .then(function (r) { return r.ok ? r.json() : {}; })
        .catch(function () { return {}; })
        .then(function (c) { if (c && c.restHost) { config.restHost = String(c.restHost).replace(/\/+$/, ''); } return config; });
    }
    return configReady;
  }

  function api(path, options) {
    return loadConfig().then(function (c) {
      return fetch(c.restHost + path, options).then(function (r) {
        if (!r.ok) { throw new Error('HTTP ' + r.status); }
        return r.json();
      });
    });
  }

  return {
    calls: calls, record: record, post: post, save: save, load: load, forget: forget, parse: parse,
    user: user, token: token, displayName: displayName, wallet: wallet, saveWallet: saveWallet,
    money: money, page: page, go: go, toast: toast, api: api, memory: memory
  };
})();

// The page functions the app calls.

function _setDataInStore(key, value) {
  LudoLobby.record('_setDataInStore', arguments);
  LudoLobby.save(String(key), String(value));
  if (typeof LudoPage !== 'undefined' && LudoPage.refresh) { LudoPage.refresh(); }
}

function _clearDataFromStore() {
  LudoLobby.record('_clearDataFromStore', arguments);
  ['authToken', 'userDetails', 'devName'].forEach(LudoLobby.forget);
}

function navigateToDashboard(userText) {
  LudoLobby.record('navigateToDashboard', arguments);
  var details = LudoLobby.parse(userText);
  var signedIn = (details && details.playerId) || LudoLobby.load('devName');
  if (LudoLobby.page() === 'index' && signedIn) {
    LudoLobby.go('dashboard.html');
  } else if (LudoLobby.page() !== 'index' && !signedIn) {
    LudoLobby.go('index.html');
  } else if (typeof LudoPage !== 'undefined' && LudoPage.refresh) {
    LudoPage.refresh();
  }
}

function refreshPageAfterLogout() {
  LudoLobby.record('refreshPageAfterLogout', arguments);
  location.href = 'index.html';
}

function openPaymentStatusPage(reference) {
  LudoLobby.record('openPaymentStatusPage', arguments);
  LudoLobby.save('paymentStatus', String(reference));
  if (LudoLobby.page() === 'balance' && typeof LudoPage !== 'undefined') {
    LudoPage.refresh();
  } else {
    location.href = 'balance.html?status=' + encodeURIComponent(reference);
  }
}

function submitOTP(code) {
  LudoLobby.record('submitOTP', arguments);
  var field = document.getElementById('otp');
  if (field) { field.value = code; }
  if (code) { LudoLobby.toast('Code ' + code + ' filled in'); }
}

function _getWalletDetails() {
  LudoLobby.record('_getWalletDetails', arguments);
  if (typeof LudoPage !== 'undefined' && LudoPage.refresh) { LudoPage.refresh(); }
}

function onBackPressed() {
  LudoLobby.record('onBackPressed', arguments);
  if (LudoLobby.page() === 'dashboard' || LudoLobby.page() === 'index') {
    if (confirm('Leave Ludo?')) { LudoLobby.post('Close'); }
  } else {
    LudoLobby.go('dashboard.html');
  }
}

document.addEventListener('DOMContentLoaded', function () {
  LudoLobby.post('DocumentReady');
  document.querySelectorAll('[data-go]').forEach(function (node) {
    node.addEventListener('click', function () { LudoLobby.go(node.getAttribute('data-go')); });
  });
  if (typeof LudoPage !== 'undefined' && LudoPage.start) { LudoPage.start(); }
});
