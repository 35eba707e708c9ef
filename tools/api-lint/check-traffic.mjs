// Checks recorded REST exchanges against the OpenAPI documents: every request the client sent and every
// answer the server gave must be one the description allows (operation, parameters, request body, status,
// content type and body). Each exchange is one JSON line, as the sandbox server's --record-exchanges writes it:
//   {"method", "path", "query", "authorization", "requestContentType", "requestBody", "status",
//    "responseContentType", "responseBody"}
//
//   node check-traffic.mjs --documents DIR exchanges.jsonl...
//
// Exits 0 when every exchange fits (and there was at least one), 1 on any violation, 2 on wrong use.
import fs from 'node:fs';
import path from 'node:path';
import Ajv from 'ajv';
import addFormats from 'ajv-formats';
import YAML from 'yaml';

function usage(message) {
    console.error(`check-traffic: ${message}`);
    console.error('usage: node check-traffic.mjs --documents DIR exchanges.jsonl...');
    process.exit(2);
}

const args = process.argv.slice(2);
let documentsDir = null;
const exchangeFiles = [];
for (let i = 0; i < args.length; ++i) {
    if (args[i] === '--documents')
        documentsDir = args[++i];
    else
        exchangeFiles.push(args[i]);
}
if (!documentsDir || exchangeFiles.length === 0)
    usage('needs the documents directory and at least one exchange file');

// ---- the description ----------------------------------------------------------------------------------
const base = 'https://description.invalid/';
const ajv = new Ajv({allErrors: true, strict: false, validateSchema: false, validateFormats: true});
addFormats(ajv);
// OpenAPI's own formats that JSON Schema does not define.
for (const [name, format] of Object.entries({
         int32: {type: 'number', validate: (n) => Number.isInteger(n) && n >= -(2 ** 31) && n < 2 ** 31},
         int64: {type: 'number', validate: (n) => Number.isInteger(n)},
         float: {type: 'number', validate: () => true},
         double: {type: 'number', validate: () => true},
         byte: /^[A-Za-z0-9+/]*={0,2}$/,
         binary: () => true,
         password: () => true,
         json: () => true,
     }))
    ajv.addFormat(name, format);

const operations = []; // {method, segments, template, document, operation, pointer}
let apiPrefix = null;
const documentNames = fs.readdirSync(documentsDir).filter((n) => n.endsWith('.yaml')).sort();
if (documentNames.length === 0)
    usage(`no .yaml documents in ${documentsDir}`);
for (const name of documentNames) {
    const doc = YAML.parse(fs.readFileSync(path.join(documentsDir, name), 'utf8'));
    closeRecords(doc);
    ajv.addSchema(doc, base + name);
    const server = doc.servers && doc.servers[0] && new URL(doc.servers[0].url).pathname.replace(/\/$/, '');
    if (server !== undefined) {
        if (apiPrefix !== null && apiPrefix !== server)
            usage(`${name} names another server path (${server}) than the others (${apiPrefix})`);
        apiPrefix = server;
    }
    for (const [template, item] of Object.entries(doc.paths || {})) {
        for (const [method, operation] of Object.entries(item)) {
            if (!['get', 'put', 'post', 'delete', 'patch', 'head', 'options'].includes(method))
                continue;
            const pointer = `#/paths/${escapePointer(template)}/${method}`;
            operations.push({method: method.toUpperCase(), template, segments: template.split('/'), document: name,
                             operation, pointer});
        }
    }
}

// Records are closed: a member the description does not declare (a misspelt one, one the server added) is
// refused, in requests and answers alike. A record is an object schema with "properties" and no
// "additionalProperties" of its own; free objects and maps stay as declared.
function closeRecords(node) {
    if (Array.isArray(node)) {
        node.forEach(closeRecords);
        return;
    }
    if (!node || typeof node !== 'object')
        return;
    if (node.properties && typeof node.properties === 'object' && !('additionalProperties' in node))
        node.additionalProperties = false;
    for (const [key, value] of Object.entries(node)) {
        // A record's members by name: a member may be called "properties" itself.
        if (key === 'properties' && value && typeof value === 'object')
            Object.values(value).forEach(closeRecords);
        else
            closeRecords(value);
    }
}

// A JSON pointer segment as it stands in a URI fragment.
function escapePointer(key) {
    return encodeURIComponent(key.replaceAll('~', '~0').replaceAll('/', '~1'));
}

const validators = new Map();
function validatorAt(document, pointer) {
    const key = `${document}${pointer}`;
    if (!validators.has(key))
        validators.set(key, ajv.compile({$ref: base + key}));
    return validators.get(key);
}

// The operation a path names: a fixed segment wins over a parameter, as the server routes.
function findOperation(method, requestPath) {
    const segments = requestPath.split('/');
    let best = null;
    let bestScore = -1;
    let pathKnown = false;
    for (const op of operations) {
        if (op.segments.length !== segments.length)
            continue;
        let score = 0;
        let fits = true;
        const params = {};
        for (let i = 0; i < segments.length && fits; ++i) {
            const want = op.segments[i];
            const placeholder = /^\{(.+)\}$/.exec(want);
            if (placeholder) {
                try {
                    params[placeholder[1]] = decodeURIComponent(segments[i]);
                } catch {
                    fits = false;
                }
            } else if (want === segments[i]) {
                score += 1;
            } else {
                fits = false;
            }
        }
        if (!fits)
            continue;
        pathKnown = true;
        if (op.method === method && score > bestScore) {
            best = {...op, params};
            bestScore = score;
        }
    }
    return {found: best, pathKnown};
}

// A parameter's text as the value its schema describes.
function parameterValue(text, schema) {
    const type = schema && schema.type;
    if (type === 'integer' || type === 'number')
        return /^-?\d+(\.\d+)?([eE][-+]?\d+)?$/.test(text) ? Number(text) : text;
    if (type === 'boolean')
        return text === 'true' ? true : text === 'false' ? false : text;
    return text;
}

function describeErrors(errors) {
    const named = (e) => (e.params && e.params.additionalProperty !== undefined ? ` (${e.params.additionalProperty})` : '');
    return errors.slice(0, 8).map((e) => `${e.instancePath || '(body)'} ${e.message}${named(e)}`).join('; ');
}

function mediaFits(declared, actual) {
    const type = (actual || '').split(';')[0].trim().toLowerCase();
    return declared.some((d) => {
        const want = d.toLowerCase();
        if (want === '*/*')
            return true;
        if (want.endsWith('/*'))
            return type.startsWith(want.slice(0, -1));
        return type === want;
    });
}

function isJsonMedia(contentType) {
    const type = (contentType || '').split(';')[0].trim().toLowerCase();
    return type === 'application/json' || type.endsWith('+json');
}

// ---- the exchanges --------------------------------------------------------------------------------------
const violations = [];
let count = 0;

function check(exchange, where) {
    const problems = [];
    const method = exchange.method;
    let requestPath = exchange.path;
    if (apiPrefix && requestPath.startsWith(apiPrefix + '/'))
        requestPath = requestPath.slice(apiPrefix.length);
    const {found: op, pathKnown} = findOperation(method, requestPath);
    if (!op) {
        problems.push(pathKnown ? `${method} is not an operation of ${requestPath}` : `no path matches ${requestPath}`);
        return problems;
    }
    const operation = op.operation;
    const label = `${op.document} ${method} ${op.template}`;

    // Parameters.
    const parameters = operation.parameters || [];
    const query = new Map();
    for (const pair of (exchange.query || '').split('&')) {
        if (!pair)
            continue;
        const eq = pair.indexOf('=');
        const decode = (t) => decodeURIComponent(t.replaceAll('+', ' '));
        const name = decode(eq < 0 ? pair : pair.slice(0, eq));
        const value = eq < 0 ? '' : decode(pair.slice(eq + 1));
        if (!query.has(name))
            query.set(name, []);
        query.get(name).push(value);
    }
    const allowedQuery = new Set();
    for (const [index, parameter] of parameters.entries()) {
        const pointer = `${op.pointer}/parameters/${index}/schema`;
        const schema = parameter.schema || {};
        if (parameter.in === 'path') {
            const value = parameterValue(op.params[parameter.name], schema);
            const validate = validatorAt(op.document, pointer);
            if (!validate(value))
                problems.push(`path parameter ${parameter.name} "${op.params[parameter.name]}": ${describeErrors(validate.errors)}`);
            continue;
        }
        if (parameter.in !== 'query')
            continue;
        const exploded = parameter.style === 'form' && parameter.explode === true && schema.$ref;
        if (exploded) {
            // One pair per member of the record: its members are the names.
            const target = schema.$ref.startsWith('#') ? op.document + schema.$ref : schema.$ref;
            const [file, fragment] = target.split('#');
            const doc = ajv.getSchema(base + file).schema;
            const record = fragment.split('/').slice(1).reduce((node, key) => node[key], doc);
            for (const member of Object.keys(record.properties || {}))
                allowedQuery.add(member);
            continue;
        }
        allowedQuery.add(parameter.name);
        const values = query.get(parameter.name);
        if (!values) {
            if (parameter.required)
                problems.push(`required query parameter ${parameter.name} is missing`);
            continue;
        }
        if (parameter['x-query-text-form'])
            continue; // a record's text form: one text, whatever it says
        let value;
        if (schema.type === 'array') {
            const items = parameter.explode ? values : values.flatMap((v) => (v === '' ? [] : v.split(',')));
            value = items.map((v) => parameterValue(v, schema.items));
        } else {
            if (values.length > 1)
                problems.push(`query parameter ${parameter.name} is given ${values.length} times`);
            value = parameterValue(values[0], schema);
        }
        const validate = validatorAt(op.document, pointer);
        if (!validate(value))
            problems.push(`query parameter ${parameter.name} "${values.join(',')}": ${describeErrors(validate.errors)}`);
    }
    for (const name of query.keys()) {
        if (!allowedQuery.has(name))
            problems.push(`query parameter ${name} is not declared`);
    }

    // Credentials.
    const security = operation.security || [];
    const needsToken = security.length > 0 && security.every((requirement) => Object.keys(requirement).length > 0);
    if (needsToken && !exchange.authorization && exchange.status < 400)
        problems.push('the operation needs the bearer token, the request had none, and the server answered anyway');

    // Request body.
    const requestBody = operation.requestBody;
    const sentBody = exchange.requestBody || '';
    if (!requestBody) {
        if (sentBody !== '')
            problems.push('a request body was sent, but the operation takes none');
    } else if (sentBody === '') {
        if (requestBody.required)
            problems.push('the request body is required, but none was sent');
    } else {
        const media = Object.keys(requestBody.content || {});
        if (!mediaFits(media, exchange.requestContentType)) {
            problems.push(`request content type "${exchange.requestContentType}" is not one of ${media.join(', ')}`);
        } else {
            const mediaKey = media.find((m) => mediaFits([m], exchange.requestContentType));
            checkBody('request body', sentBody, exchange.requestContentType,
                      `${op.pointer}/requestBody/content/${escapePointer(mediaKey)}/schema`, op.document,
                      requestBody.content[mediaKey].schema, problems);
        }
    }

    // Answer.
    const responses = operation.responses || {};
    const status = String(exchange.status);
    // "default" stands for the error statuses only: a success status must be declared as itself (or its range).
    const statusKeys = [status, `${status[0]}XX`, ...(exchange.status >= 400 ? ['default'] : [])];
    const statusKey = statusKeys.find((k) => responses[k]);
    const statusName = statusKey === status ? `status ${status}` : `status ${status} (as ${statusKey})`;
    if (!statusKey) {
        problems.push(`status ${status} is not declared (declared: ${Object.keys(responses).join(', ')})`);
    } else {
        const [responseDocument, response, responsePointer] =
            resolveReference(op.document, responses[statusKey], `${op.pointer}/responses/${escapePointer(statusKey)}`);
        const content = response.content || {};
        const media = Object.keys(content);
        const answer = exchange.responseBody || '';
        if (media.length === 0) {
            if (answer !== '')
                problems.push(`${statusName} declares no body, but one came (${exchange.responseContentType})`);
        } else if (answer === '') {
            if (!response['x-may-be-empty'])
                problems.push(`${statusName} declares a body (${media.join(', ')}), but none came`);
        } else if (!mediaFits(media, exchange.responseContentType)) {
            problems.push(`response content type "${exchange.responseContentType}" is not one of ${media.join(', ')}`);
        } else {
            const mediaKey = media.find((m) => mediaFits([m], exchange.responseContentType));
            checkBody(`${statusName} body`, answer, exchange.responseContentType,
                      `${responsePointer}/content/${escapePointer(mediaKey)}/schema`, responseDocument,
                      content[mediaKey].schema, problems);
        }
    }
    return problems.map((p) => `${label}: ${p}`);
}

// A response given as "$ref: 'other.yaml#/components/responses/Name'": its document, itself and its pointer.
function resolveReference(document, node, pointer) {
    if (!node || !node.$ref)
        return [document, node, pointer];
    const [file, fragment] = node.$ref.split('#');
    const target = file || document;
    const doc = ajv.getSchema(base + target).schema;
    const keys = fragment.split('/').slice(1).map((k) => k.replaceAll('~1', '/').replaceAll('~0', '~'));
    const resolved = keys.reduce((n, key) => (n ? n[key] : undefined), doc);
    if (!resolved)
        throw new Error(`${document}: dangling reference ${node.$ref}`);
    return [target, resolved, '#/' + keys.map(escapePointer).join('/')];
}

function checkBody(what, text, contentType, pointer, document, schema, problems) {
    if (!schema)
        return;
    let value;
    const boundary = /^multipart\/form-data;.*boundary="?([^";]+)"?/i.exec(contentType || '');
    if (boundary) {
        // The parts' names against the form's members; the parts' own bytes are not read.
        const names = [...text.split('--' + boundary[1]).join('\n').matchAll(/content-disposition:[^\n]*\bname="([^"]*)"/gi)]
                          .map((m) => m[1]);
        for (const name of schema.required || [])
            if (!names.includes(name))
                problems.push(`${what}: the form has no part "${name}"`);
        for (const name of names)
            if (!(schema.properties || {})[name])
                problems.push(`${what}: the form's part "${name}" is not declared`);
        return;
    }
    if (isJsonMedia(contentType)) {
        try {
            value = JSON.parse(text);
        } catch {
            problems.push(`${what} is not JSON`);
            return;
        }
    } else if (schema.type === 'string') {
        value = text;
    } else {
        problems.push(`${what} is "${contentType}", not JSON, but its schema is no text`);
        return;
    }
    const validate = validatorAt(document, pointer);
    if (!validate(value))
        problems.push(`${what}: ${describeErrors(validate.errors)}`);
}

for (const file of exchangeFiles) {
    let text;
    try {
        text = fs.readFileSync(file, 'utf8');
    } catch (e) {
        usage(`cannot read ${file}: ${e.message}`);
    }
    const lines = text.split('\n');
    for (const [index, line] of lines.entries()) {
        if (line.trim() === '')
            continue;
        const where = `${path.basename(file)}:${index + 1}`;
        let exchange;
        try {
            exchange = JSON.parse(line);
        } catch {
            violations.push(`${where}: not a JSON exchange`);
            continue;
        }
        ++count;
        for (const problem of check(exchange, where))
            violations.push(`${where}: ${problem}`);
    }
}

for (const v of violations)
    console.log(v);
console.log(`check-traffic: ${count} exchange(s) checked against ${documentNames.length} documents, ` +
            `${violations.length} violation(s)`);
if (count === 0) {
    console.error('check-traffic: no exchanges were recorded');
    process.exit(1);
}
process.exit(violations.length > 0 ? 1 : 0);
