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

  // The page keeps only its session: the user record and the access token that the app (or the page's
  // own sign-in) gives it. The balance, the history and the payments are the server's.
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
    return (details && (details.nickName || details.userName)) || '';
  }

  // Takes a user record the server handed out as the session, and gives it to the app to keep.
  function signedIn(record) {
    if (!record || !record.playerId) { return; }
    var text = JSON.stringify(record);
    save('userDetails', text);
    save('authToken', JSON.stringify({ accessToken: (record.authToken && record.authToken.accessToken) || '' }));
    post('UpdateObject', text);
  }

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
        if (!r.ok) { throw new Error(r.status === 401 ? 'please sign in again' : 'HTTP ' + r.status); }
        return r.json();
      });
    });
  }

  // A request of the signed-in user: his access token goes in the Authorization header.
  function userApi(path, options) {
    var call = options || {};
    call.headers = call.headers || {};
    call.headers.Authorization = token();
    return api(path, call);
  }

  // The wallet as the server keeps it: {balance, history}; with `history` the newest lines too.
  function wallet(history) {
    return userApi('/api/v2/wallet/' + (history ? 'history' : 'balance')).then(function (answer) {
      return answer.responsePacket || { balance: 0, history: [] };
    });
  }

  // The entry a table takes (bet plus fee) and the pool it pays (every seat's bet; the fees are the
  // house's), as the server reckons them.
  function entry(t) { return (t.betAmount || 0) + (t.feeAmount || 0); }
  function pool(t) { return t.poolPrize !== undefined ? t.poolPrize : (t.betAmount || 0) * (t.playerCount || 0); }

  return {
    calls: calls, record: record, post: post, save: save, load: load, forget: forget, parse: parse,
    user: user, token: token, displayName: displayName, signedIn: signedIn, wallet: wallet,
    money: money, page: page, go: go, toast: toast, api: api, userApi: userApi, entry: entry, pool: pool,
    memory: memory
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
  ['authToken', 'userDetails'].forEach(LudoLobby.forget);
}

function navigateToDashboard(userText) {
  LudoLobby.record('navigateToDashboard', arguments);
  var details = LudoLobby.parse(userText);
  var signedIn = details && details.playerId;
  // The rules and how to play are for everybody, signed in or not.
  var open = ['index', 'rules', 'howto'].indexOf(LudoLobby.page()) >= 0;
  if (LudoLobby.page() === 'index' && signedIn) {
    LudoLobby.go('dashboard.html');
  } else if (!open && !signedIn) {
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
  if (LudoLobby.page() === 'balance' && typeof LudoPage !== 'undefined') {
    LudoPage.showPayment(String(reference));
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
    LudoLobby.go(LudoLobby.user() ? 'dashboard.html' : 'index.html');
  }
}

document.addEventListener('DOMContentLoaded', function () {
  LudoLobby.post('DocumentReady');
  document.querySelectorAll('[data-go]').forEach(function (node) {
    node.addEventListener('click', function () { LudoLobby.go(node.getAttribute('data-go')); });
  });
  if (typeof LudoPage !== 'undefined' && LudoPage.start) { LudoPage.start(); }
});
