// Two loopback origins for the HTTP client's credential rule: each answers GET /answer with its
// own name, and "home" sends GET /away on to the other's /answer and the backend's
// /parse/config on to the other's with a redirect. Both answer
// the browser's CORS preflight for any header and keep the headers of every GET they are sent.
'use strict';
const http = require('http');

function origin(name, routes) {
  const got = [];
  const server = http.createServer((req, res) => {
    res.setHeader('Access-Control-Allow-Origin', '*');
    if (req.method === 'OPTIONS') {
      res.setHeader('Access-Control-Allow-Methods', 'GET');
      res.setHeader('Access-Control-Allow-Headers', req.headers['access-control-request-headers'] || '*');
      res.writeHead(204);
      res.end();
      return;
    }
    got.push({ path: req.url, headers: req.headers });
    const route = routes[req.url];
    if (!route) {
      res.writeHead(404);
      res.end();
      return;
    }
    route(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    name,
    got,
    server,
    url: 'http://127.0.0.1:' + server.address().port,
  })));
}

async function twoOrigins() {
  const answer = (name) => (res) => {
    res.writeHead(200, { 'Content-Type': 'text/plain' });
    res.end(name);
  };
  const other = await origin('other', { '/answer': answer('other') });
  const home = await origin('home', {
    '/answer': answer('home'),
    '/away': (res) => {
      res.writeHead(302, { Location: other.url + '/answer' });
      res.end();
    },
    // The backend's configuration, moved elsewhere.
    '/parse/config': (res) => {
      res.writeHead(302, { Location: other.url + '/parse/config' });
      res.end();
    },
  });
  return {
    home,
    other,
    reset() {
      home.got.length = 0;
      other.got.length = 0;
    },
    close() {
      home.server.close();
      other.server.close();
    },
  };
}

// Whether a request carried any credential header (the names as Node gives them, lower case).
const carriesKeys = (headers) => Object.keys(headers).some((n) => n === 'authorization' ||
  n === 'cookie' || n === 'proxy-authorization' || n.startsWith('x-parse-'));

module.exports = { twoOrigins, carriesKeys };
